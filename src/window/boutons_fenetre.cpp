#include "window/boutons_fenetre.hpp"

#include <gtkmm/window.h>

#include "window/accessible.hpp"

namespace sorvenia {

namespace {

void preparer(Gtk::Button& b, const char* icone, const char* texte) {
    b.set_icon_name(icone);  // the toolkit ships these three: there even without an icon theme
    b.set_tooltip_text(texte);
    etiqueter(b, texte);
    b.set_has_frame(false);
    // Like a title bar's buttons: the pointer's, never the keyboard's.
    b.set_can_focus(false);
    b.set_focus_on_click(false);
    b.add_css_class("sorvenia-fenetre");
}

}  // namespace

BoutonsFenetre::BoutonsFenetre() {
    preparer(fermer_, "window-close-symbolic", "Fermer");
    preparer(reduire_, "window-minimize-symbolic", "Réduire");
    preparer(agrandir_, "window-maximize-symbolic", "Agrandir");
    fermer_.add_css_class("fermer");
    fermer_.signal_clicked().connect(sigc::mem_fun(*this, &BoutonsFenetre::fermerFenetre));
    reduire_.signal_clicked().connect(sigc::mem_fun(*this, &BoutonsFenetre::reduireFenetre));
    agrandir_.signal_clicked().connect(sigc::mem_fun(*this, &BoutonsFenetre::basculerAgrandie));
}

Gtk::Window* BoutonsFenetre::fenetre() { return dynamic_cast<Gtk::Window*>(fermer_.get_root()); }

void BoutonsFenetre::fermerFenetre() {
    // The window's closing request: it is freed later, never inside this handler.
    if (auto* f = fenetre()) f->close();
}

void BoutonsFenetre::reduireFenetre() {
    if (auto* f = fenetre()) f->minimize();
}

void BoutonsFenetre::basculerAgrandie() {
    auto* f = fenetre();
    if (!f) return;
    if (f->is_maximized()) f->unmaximize();
    else f->maximize();
}

}  // namespace sorvenia
