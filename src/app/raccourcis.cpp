#include "app/raccourcis.hpp"

#include <map>

#include <gdk/gdk.h>
#include <gtkmm/shortcut.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include "app/logique/chiffres_clavier.hpp"

namespace sorvenia {

namespace {
const char* const kNomControleur = "sorvenia-raccourcis-apres-la-page";

// The keys of the display's layouts that type a digit only shifted, by their unshifted value.
// Read when the shortcuts are installed: a layout added later is not followed.
TouchesChiffres touchesChiffres() {
    TouchesChiffres touches;
    GdkDisplay* ecran = gdk_display_get_default();
    if (!ecran) return touches;
    for (char chiffre = '0'; chiffre <= '9'; ++chiffre) {
        GdkKeymapKey* cles = nullptr;
        int n = 0;
        if (!gdk_display_map_keyval(ecran, GDK_KEY_0 + (chiffre - '0'), &cles, &n)) continue;
        for (int i = 0; i < n; ++i) {
            if (cles[i].level == 0) continue;  // typed as it is: GTK matches it already
            GdkKeymapKey* niveaux = nullptr;
            guint* valeurs = nullptr;
            int m = 0;
            if (!gdk_display_map_keycode(ecran, cles[i].keycode, &niveaux, &valeurs, &m)) continue;
            for (int j = 0; j < m; ++j) {
                if (niveaux[j].group != cles[i].group || niveaux[j].level != 0) continue;
                const guint valeur = gdk_keyval_to_lower(valeurs[j]);
                const char* nom = gdk_keyval_name(valeur);
                if (nom && (valeur < GDK_KEY_0 || valeur > GDK_KEY_9)) touches[chiffre].push_back(nom);
            }
            g_free(niveaux);
            g_free(valeurs);
        }
        g_free(cles);
    }
    return touches;
}

std::set<std::string> tousLesRaccourcis(const std::vector<MenuBarre>& menus) {
    std::set<std::string> pris;
    for (const auto& m : menus) {
        for (const auto& e : m.elements) pris.insert(e.raccourcis.begin(), e.raccourcis.end());
    }
    return pris;
}
}  // namespace

void installerRaccourcisNavigateur(Gtk::Application& application, const std::vector<MenuBarre>& menus) {
    const auto touches = touchesChiffres();
    const auto pris = tousLesRaccourcis(menus);
    // An action may have keys of both kinds, in two entries: only those of the browser's.
    std::map<std::string, std::vector<Glib::ustring>> parAction;
    for (const auto& m : menus) {
        for (const auto& e : m.elements) {
            if (e.action.empty()) continue;
            auto& accels = parAction[e.action];
            if (e.priorite == Priorite::navigateur) {
                for (const auto& r : raccourcisAvecChiffres(e.raccourcis, touches, pris)) accels.push_back(r);
            }
        }
    }
    for (const auto& [action, accels] : parAction) application.set_accels_for_action(action, accels);
}

void installerRaccourcisApresLaPage(Gtk::Window& fenetre, const std::vector<MenuBarre>& menus) {
    // The about box leaves the application when hidden and comes back when shown again.
    auto* dejaLa = g_object_get_data(G_OBJECT(fenetre.gobj()), kNomControleur);
    if (dejaLa) return;
    auto controleur = Gtk::ShortcutController::create();
    controleur->set_name(kNomControleur);
    // Bubbling: only what the focused widget and the widgets around it did not handle.
    controleur->set_propagation_phase(Gtk::PropagationPhase::BUBBLE);
    const auto touches = touchesChiffres();
    const auto pris = tousLesRaccourcis(menus);
    for (const auto& m : menus) {
        for (const auto& e : m.elements) {
            if (e.action.empty() || e.priorite != Priorite::page) continue;
            for (const auto& r : raccourcisAvecChiffres(e.raccourcis, touches, pris)) {
                controleur->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(r),
                                                               Gtk::NamedAction::create(e.action)));
            }
        }
    }
    fenetre.add_controller(controleur);
    g_object_set_data(G_OBJECT(fenetre.gobj()), kNomControleur, GINT_TO_POINTER(1));
}

}  // namespace sorvenia
