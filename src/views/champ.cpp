#include "views/champ.hpp"

#include <glibmm/main.h>
#include <gtkmm/snapshot.h>

#include "settings/da.hpp"
#include "views/peinture.hpp"

namespace sorvenia {

namespace {
constexpr double rayon = 10;
constexpr double opaciteEdition = 0.7;
}  // namespace

Champ::Champ() {
    add_css_class("sorvenia-champ");
    set_placeholder_text("Rechercher sur le web ou saisir une adresse");
    set_width_chars(0);
    set_has_frame(false);
    focus_ = Gtk::EventControllerFocus::create();
    focus_->signal_enter().connect(sigc::mem_fun(*this, &Champ::entree));
    focus_->signal_leave().connect([this] {
        selection_.disconnect();
        queue_draw();  // the border goes back to the hairline
        focusPerdu.emit();
    });
    add_controller(focus_);
}

bool Champ::enEdition() const { return focus_->contains_focus(); }

void Champ::entree() {
    queue_draw();
    // On the next turn: a click that gave the focus has placed the caret by then.
    selection_.disconnect();
    selection_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &Champ::selectionDifferee), Glib::PRIORITY_DEFAULT);
    focusPris.emit();
}

bool Champ::selectionDifferee() {
    if (enEdition()) select_region(0, -1);
    return false;
}

void Champ::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const double w = get_width(), h = get_height();
    if (w > 0 && h > 0) {
        auto cr = snapshot->append_cairo(Gdk::Rectangle(0, 0, get_width(), get_height()));
        peinture::arrondi(cr, Rectangle{0, 0, w, h}.retreci(0.5, 0.5), rayon);
        peinture::couleur(cr, DA::nuit);
        cr->fill_preserve();
        // The colours are read at each redraw: an accent change shows at the next one.
        if (enEdition()) peinture::couleur(cr, DA::braiseClaire(), opaciteEdition);
        else peinture::couleur(cr, DA::filet);
        cr->set_line_width(1);
        cr->stroke();
    }
    Gtk::Entry::snapshot_vfunc(snapshot);
}

}  // namespace sorvenia
