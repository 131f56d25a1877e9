/*
 * Feeds the vertical scroll of a widget, while Ctrl is held, to a MoletteZoom that both handlers
 * share, and calls `zoomer` when it yields a non-zero step. The capture phase is what lets it act
 * before the page does.
 */
#include "window/molette_zoom.hpp"

#include <memory>

#include <gtkmm/eventcontrollerscroll.h>

#include "window/logique/paliers_zoom.hpp"

namespace sorvenia {

void ecouterMoletteZoom(Gtk::Widget& page, std::function<void(int)> zoomer) {
    auto controleur = Gtk::EventControllerScroll::create();
    controleur->set_flags(Gtk::EventControllerScroll::Flags::VERTICAL);
    controleur->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    auto molette = std::make_shared<MoletteZoom>();
    // The controller belongs to the page's widget, and this handler to the controller.
    auto* c = controleur.get();
    controleur->signal_scroll().connect(
        [c, molette, zoomer = std::move(zoomer)](double, double dy) {
            if ((c->get_current_event_state() & Gdk::ModifierType::CONTROL_MASK) != Gdk::ModifierType::CONTROL_MASK) {
                molette->remettre();
                return false;  // the page scrolls
            }
            // The unit travels with every delta, since touchpads report surface pixels where
            // wheels report clicks.
            const auto unite = gtk_event_controller_scroll_get_unit(c->gobj()) == GDK_SCROLL_UNIT_SURFACE
                                   ? MoletteZoom::Unite::pixel
                                   : MoletteZoom::Unite::cran;
            if (const int pas = molette->ajouter(dy, unite)) zoomer(pas);
            // Claimed even when no step came out, otherwise the page would scroll on the deltas in
            // between.
            return true;
        },
        false);
    controleur->signal_scroll_end().connect([molette] { molette->remettre(); });
    page.add_controller(controleur);
}

}  // namespace sorvenia
