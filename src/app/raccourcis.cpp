/*
 * Sorts menu entries by priority into two rounds: installerRaccourcisNavigateur gives one kind to
 * the application, and installerRaccourcisApresLaPage puts the other on a window's own controller.
 * Both skip entries that have no action.
 */
#include "app/raccourcis.hpp"

#include <gtkmm/shortcut.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

namespace sorvenia {

namespace {
const char* const kNomControleur = "sorvenia-raccourcis-apres-la-page";
}

void installerRaccourcisNavigateur(Gtk::Application& application, const std::vector<MenuBarre>& menus) {
    for (const auto& m : menus) {
        for (const auto& e : m.elements) {
            if (e.action.empty()) continue;
            std::vector<Glib::ustring> accels;
            // An entry of another priority still makes the call below, with an empty list, which
            // clears the accelerators its action had. The call replaces the whole list, so of two
            // entries sharing an action the later one decides.
            if (e.priorite == Priorite::navigateur) accels.assign(e.raccourcis.begin(), e.raccourcis.end());
            application.set_accels_for_action(e.action, accels);
        }
    }
}

void installerRaccourcisApresLaPage(Gtk::Window& fenetre, const std::vector<MenuBarre>& menus) {
    // The about box leaves the application when hidden and comes back when shown again.
    auto* dejaLa = g_object_get_data(G_OBJECT(fenetre.gobj()), kNomControleur);
    // The mark set at the end stops a second call here, before it could stack another controller
    // with the same keys.
    if (dejaLa) return;
    auto controleur = Gtk::ShortcutController::create();
    controleur->set_name(kNomControleur);
    // Bubbling: only what the focused widget and the widgets around it did not handle.
    controleur->set_propagation_phase(Gtk::PropagationPhase::BUBBLE);
    for (const auto& m : menus) {
        for (const auto& e : m.elements) {
            if (e.action.empty() || e.priorite != Priorite::page) continue;
            for (const auto& r : e.raccourcis) {
                controleur->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(r),
                                                               Gtk::NamedAction::create(e.action)));
            }
        }
    }
    fenetre.add_controller(controleur);
    g_object_set_data(G_OBJECT(fenetre.gobj()), kNomControleur, GINT_TO_POINTER(1));
}

}  // namespace sorvenia
