// The site panel of the active tab's page, and the removal of a site's data it offers.

#include <glib.h>

#include "window/fenetre.hpp"
#include "window/logique/infos_site.hpp"

namespace sorvenia {

void Fenetre::ouvrirPanneauSite() {
    auto* o = onglets_.actif();
    if (!o || !o->vue) return;
    // The last argument is the current time in whole seconds since 1970, cut down from GLib's
    // microseconds.
    const auto infos = composerInfosSite(o->vue->adresse(), o->vue->securite(),
                                         o->vue->certificat(),
                                         onglets_.zoom().niveau(*o), services_.permissions,
                                         g_get_real_time() / G_USEC_PER_SEC);
    if (!infos) return;
    std::optional<Gdk::Rectangle> repere;
    // A width of zero means no mark is drawn; `repere` then stays empty and the panel points at
    // the field's left end.
    if (const auto r = champ_.cadreSecurite(); r.largeur > 0) {
        repere = Gdk::Rectangle(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.largeur),
                                static_cast<int>(r.hauteur));
    }
    panneau_.ouvrir(*infos, repere);
}

void Fenetre::effacerSite(const std::string& hote) {
    if (!services_.pages.effacerSite) return;
    // The message waits for the callback given to effacerSite, so it does not announce a removal
    // that is still under way. The host is captured by value because the caller's string may be
    // gone by then.
    services_.pages.effacerSite(hote, vivant_.garder([this, hote] {
        bulle_.montrer("Les cookies et données de " + hote + " sont effacés.");
    }));
}

}  // namespace sorvenia
