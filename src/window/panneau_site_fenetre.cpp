// The site panel of the active tab's page, and the removal of a site's data it offers.

#include <glib.h>

#include "window/fenetre.hpp"
#include "window/logique/infos_site.hpp"

namespace sorvenia {

void Fenetre::ouvrirPanneauSite() {
    auto* o = onglets_.actif();
    if (!o || !o->vue) return;
    const auto certificat = o->vue->certificat();
    const auto infos = composerInfosSite(o->vue->adresse(), certificat.has_value(), certificat,
                                         onglets_.zoom().niveau(*o), services_.permissions,
                                         g_get_real_time() / G_USEC_PER_SEC);
    if (infos) panneau_.ouvrir(*infos);
}

void Fenetre::effacerSite(const std::string& hote) {
    if (!services_.pages.effacerSite) return;
    services_.pages.effacerSite(hote, vivant_.garder([this, hote] {
        bulle_.montrer("Les cookies et données de " + hote + " sont effacés.");
    }));
}

}  // namespace sorvenia
