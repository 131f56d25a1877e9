// The VPN as a window sees it: turning it on and off, the toolbar button, the renewal.

#include <chrono>

#include "account/service.hpp"
#include "interfaces/relais.hpp"
#include "settings/reglages.hpp"
#include "views/icones.hpp"
#include "vpn/vpn.hpp"
#include "window/accessible.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {

namespace {

constexpr auto kRenouvellement = std::chrono::seconds(600);
const char* const kActif = "VPN actif : les sites te voient en Allemagne, par le serveur SORVENIA.";
const char* const kEteint = "VPN éteint : tu navigues avec ta propre connexion.";

struct Apparence {
    const char* symbole;
    const char* teinte;  // none: the buttons' own colour (brume)
    const char* bulle;
};

Apparence apparence(const std::string& etat) {
    if (etat == "actif") {
        return {"shield.fill", "braise-claire", "VPN SORVENIA : actif — les sites te voient en Allemagne"};
    }
    if (etat == "connexion") return {"shield", "braise", "VPN SORVENIA : connexion…"};
    return {"shield", nullptr, "VPN SORVENIA : éteint"};
}

}  // namespace

void Fenetre::demarrerVpn() {
    if (services_.reglages.b("Vpn")) allumerVpn();
}

void Fenetre::allumerVpn() {
    const unsigned generation = ++generationVpn_;
    vpnEtat_ = "connexion";
    majVpn();
    if (!services_.compte || !services_.relais) {
        finAnnonceVpn(generation, false, Vpn::messageIndisponible, std::nullopt);
        return;
    }
    std::weak_ptr<bool> vivante = vivante_;
    Vpn::annoncer(*services_.compte, *services_.relais, [this, vivante, generation](Vpn::Annonce a) {
        if (!vivante.lock()) return;  // the window went meanwhile
        finAnnonceVpn(generation, a.ok, a.message, a.relais);
    });
}

void Fenetre::finAnnonceVpn(unsigned generation, bool ok, const std::string& message,
                            const std::optional<std::string>& relais) {
    // Turned off (or asked again) since: this answer no longer speaks for the user.
    if (fermee_ || generation != generationVpn_) return;
    auto& reglages = services_.reglages;
    if (ok && relais) {
        services_.relais->poser(relais);
        reglages.poser("Vpn", true);
        reglages.poser("VpnRelais", *relais);
        reglages.enregistrer();
        for (auto* f : liste_.toutes()) {
            f->vpnEtat_ = "actif";
            f->majVpn();
        }
        bulle_.montrer(kActif);
        // Replaces any earlier renewal: one chain per window.
        std::weak_ptr<bool> vivante = vivante_;
        renouvellementVpn_ = services_.horloge.apres(kRenouvellement, [this, vivante] {
            if (vivante.lock() && vpnEtat_ == "actif") allumerVpn();
        });
        return;
    }
    vpnEtat_ = "eteint";
    renouvellementVpn_.reset();
    if (services_.relais) services_.relais->poser(std::nullopt);
    reglages.poser("Vpn", false);
    reglages.enregistrer();
    majVpn();
    // The proxy is gone for every window: those that showed it on say so too. Those still
    // asking keep waiting for their own answer.
    for (auto* f : liste_.toutes()) {
        if (f == this || f->vpnEtat_ != "actif") continue;
        f->vpnEtat_ = "eteint";
        f->renouvellementVpn_.reset();
        f->majVpn();
    }
    std::weak_ptr<bool> vivante = vivante_;
    bulle_.montrer(message, "Me connecter", [this, vivante] {
        if (vivante.lock() && !fermee_) onglets_.ouvrir(Service::base() + "/compte");
    });
}

void Fenetre::eteindreVpn() {
    if (services_.relais) services_.relais->poser(std::nullopt);
    services_.reglages.poser("Vpn", false);
    services_.reglages.enregistrer();
    for (auto* f : liste_.toutes()) {
        ++f->generationVpn_;  // an announcement still under way stays off
        f->renouvellementVpn_.reset();
        f->vpnEtat_ = "eteint";
        f->majVpn();
    }
    bulle_.montrer(kEteint);
}

void Fenetre::basculerVpn() {
    if (vpnEtat_ == "eteint") {
        allumerVpn();
    } else {
        eteindreVpn();
    }
}

void Fenetre::majVpn() {
    if (auto* b = bouton("vpn")) {
        const Apparence a = apparence(vpnEtat_);
        b->set_icon_name(Glib::ustring(std::string(nomIcone(a.symbole))));
        teinter(*b, a.teinte);
        b->set_tooltip_text(a.bulle);
        etiqueter(*b, a.bulle);
    }
    envoyerEtatAuxPagesInternes();
}

}  // namespace sorvenia
