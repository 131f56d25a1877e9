// The window's state snapshot and its delivery to internal pages.

#include "account/synchronisation.hpp"
#include "engine/moteur.hpp"
#include "vpn/connexion_vpn.hpp"
#include "window/fenetre.hpp"
#include "window/logique/etat.hpp"

namespace sorvenia {

nlohmann::json Fenetre::etat() const {
    const std::string vpn = services_.vpn ? texte(services_.vpn->etat()) : "eteint";
    const EtatFenetre fenetre{vpn, onglets_.dawOuvert(), onglets_.studioActif(),
                              services_.synchro ? services_.synchro->etat() : std::string()};
    const auto& miseAJour = services_.pages.miseAJour;
    return sorvenia::etat(services_.reglages, fenetre,
                          miseAJour ? miseAJour() : EtatMiseAJour{SORVENIA_VERSION, false, std::nullopt});
}

void Fenetre::envoyerEtatAuxPagesInternes() {
    std::optional<nlohmann::json> message;  // built once, only when some page is there
    for (const auto& o : onglets_.onglets()) {
        if (!o->vue || !estInterne(o->url)) continue;  // unloaded tabs have no page to tell
        if (!message) message = etat();
        Moteur::envoyer(*o->vue, *message);
    }
}

void Fenetre::envoyerEtatPartout() {
    for (auto* f : liste_.toutes()) f->envoyerEtatAuxPagesInternes();
}

void Fenetre::envoyerSiVivante(VueWeb& vue, const nlohmann::json& message) {
    // The view may have gone with its tab while the answer was on its way.
    if (onglets_.possede(vue)) Moteur::envoyer(vue, message);
}

}  // namespace sorvenia
