// The VPN as a window shows it: the toolbar button, the notices, the pages' snapshot. The
// state and the on/off sequences are the application's (`ConnexionVpn`).

#include "views/icones.hpp"
#include "vpn/connexion_vpn.hpp"
#include "window/accessible.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {

namespace {

struct Apparence {
    const char* symbole;
    const char* teinte;  // none: the buttons' own colour (brume)
    const char* bulle;
};

Apparence apparence(EtatVpn etat) {
    switch (etat) {
    case EtatVpn::actif:
        return {"shield.fill", "braise-claire", "VPN SORVENIA : actif — les sites te voient en Allemagne"};
    case EtatVpn::connexion:
        return {"shield", "braise", "VPN SORVENIA : connexion…"};
    case EtatVpn::injoignable:
        // Still on: the pages wait for the relay, which a click turns off.
        return {"shield.fill", "braise", "VPN SORVENIA : le relais ne répond pas — tes pages attendent son retour"};
    case EtatVpn::eteint:
        break;
    }
    return {"shield", nullptr, "VPN SORVENIA : éteint"};
}

}  // namespace

void Fenetre::basculerVpn() {
    if (services_.vpn) services_.vpn->basculer(demandeurVpn());
}

DemandeurVpn Fenetre::demandeurVpn() {
    return {vivant_.temoin(), [this](const NoticeVpn& n) {
        if (n.action.empty()) {
            bulle_.montrer(n.message);
            return;
        }
        bulle_.montrer(n.message, n.action, vivant_.garder([this, adresse = n.adresse] {
            onglets_.ouvrir(adresse);
        }));
    }};
}

void Fenetre::majVpn() {
    if (fermee_) return;  // closed, not yet freed: nothing left to show
    if (auto* b = bouton("vpn")) {
        const Apparence a = apparence(services_.vpn ? services_.vpn->etat() : EtatVpn::eteint);
        b->set_icon_name(Glib::ustring(std::string(nomIcone(a.symbole))));
        teinter(*b, a.teinte);
        b->set_tooltip_text(a.bulle);
        etiqueter(*b, a.bulle);
    }
    envoyerEtatAuxPagesInternes();
}

}  // namespace sorvenia
