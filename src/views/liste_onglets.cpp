#include "views/liste_onglets.hpp"

#include <glibmm/main.h>
#include <gtk/gtk.h>

namespace sorvenia {

std::string texteLigneOnglet(const TuileOnglet& t) {
    if (!t.titre.empty()) return t.titre;
    if (!t.url.empty()) return t.url;
    return "Nouvel onglet";
}

ListeOnglets::ListeOnglets() {
    add_css_class("sorvenia-panneau");
    set_has_arrow(false);
    set_position(Gtk::PositionType::BOTTOM);
    // Its button sits at the strip's right end: the card opens towards the left, whole.
    set_halign(Gtk::Align::END);
    set_autohide(true);
    titre_.add_css_class("sorvenia-panneau-titre");
    titre_.set_halign(Gtk::Align::START);
    titre_.set_margin_start(6);
    titre_.set_margin_bottom(6);
    liste_.set_selection_mode(Gtk::SelectionMode::NONE);
    liste_.set_activate_on_single_click(true);
    liste_.add_css_class("sorvenia-onglets");
    gtk_accessible_update_property(GTK_ACCESSIBLE(liste_.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, "Tous les onglets", -1);
    liste_.signal_row_activated().connect(sigc::mem_fun(*this, &ListeOnglets::choisir));
    defilement_.set_child(liste_);
    defilement_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    defilement_.set_propagate_natural_height(true);
    defilement_.set_max_content_height(520);
    contenu_.set_margin(10);
    contenu_.set_size_request(340, -1);
    contenu_.append(titre_);
    contenu_.append(defilement_);
    set_child(contenu_);
    // Shown, the keyboard goes to the active tab's row, scrolled into view.
    signal_show().connect([this] {
        Glib::signal_idle().connect_once([this] {
            if (auto* l = ligne(actif_); l && get_visible()) l->grab_focus();
        });
    });
}

ListeOnglets::~ListeOnglets() {
    if (get_parent()) unparent();
}

void ListeOnglets::remplir(const std::vector<TuileOnglet>& tuiles) {
    for (auto* l : lignes_) liste_.remove(*l);
    lignes_.clear();
    textes_.clear();
    actif_ = 0;
    for (std::size_t i = 0; i < tuiles.size(); ++i) {
        const TuileOnglet& t = tuiles[i];
        auto* ligne = Gtk::make_managed<Gtk::ListBoxRow>();
        ligne->add_css_class("sorvenia-onglet");
        auto* boite = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        // The active tab's mark; the others keep its room so that the titles line up.
        auto* marque = Gtk::make_managed<Gtk::Label>("●");
        marque->add_css_class("sorvenia-marque");
        marque->set_opacity(t.actif ? 1 : 0);
        auto* texte = Gtk::make_managed<Gtk::Label>(texteLigneOnglet(t));
        texte->set_halign(Gtk::Align::START);
        texte->set_hexpand(true);
        texte->set_ellipsize(Pango::EllipsizeMode::END);
        texte->set_max_width_chars(44);
        texte->add_css_class("sorvenia-nom");
        if (t.decharge) texte->add_css_class("sorvenia-detail");
        boite->append(*marque);
        boite->append(*texte);
        ligne->set_child(*boite);
        if (t.actif) {
            ligne->add_css_class("actif");
            actif_ = i;
        }
        gtk_accessible_update_state(GTK_ACCESSIBLE(ligne->gobj()), GTK_ACCESSIBLE_STATE_SELECTED, t.actif ? TRUE : FALSE, -1);
        liste_.append(*ligne);
        lignes_.push_back(ligne);
        textes_.push_back(texte);
    }
}

std::string ListeOnglets::texte(std::size_t i) const { return i < textes_.size() ? textes_[i]->get_text() : ""; }

bool ListeOnglets::marquee(std::size_t i) const { return i < lignes_.size() && lignes_[i]->has_css_class("actif"); }

void ListeOnglets::choisir(Gtk::ListBoxRow* ligne) {
    if (!ligne) return;
    const int i = ligne->get_index();
    if (i < 0) return;
    popdown();
    choisi.emit(static_cast<std::size_t>(i));
}

}  // namespace sorvenia
