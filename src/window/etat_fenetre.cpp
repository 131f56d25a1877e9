// The window as the place where the internal pages' commands are answered: its snapshot, its
// pages, its own values.

#include "engine/moteur.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {

void Fenetre::commande(VueWeb& vue, const nlohmann::json& message) {
    if (services_.commandes) services_.commandes->recevoir(*this, vue, message);
}

nlohmann::json Fenetre::etat() const {
    if (services_.commandes) return services_.commandes->etat(*this);
    return {{"type", "etat"}};
}

EtatFenetre Fenetre::etatFenetre() const {
    EtatFenetre e;
    e.daw = onglets_.dawOuvert();
    e.studioActif = onglets_.studioActif();
    return e;
}

void Fenetre::envoyerEtatAuxPagesInternes() {
    std::optional<nlohmann::json> message;  // built once, only when some page is there
    for (const auto& o : onglets_.onglets()) {
        if (!o->vue || !estInterne(o->url)) continue;  // unloaded tabs have no page to tell
        if (!message) message = etat();
        Moteur::envoyer(*o->vue, *message);
    }
}

void Fenetre::repondre(VueWeb& vue, const nlohmann::json& message) {
    if (onglets_.possede(vue)) Moteur::envoyer(vue, message);
}

void Fenetre::observerCommandes() {
    auto* commandes = services_.commandes;
    if (!commandes) return;
    // The commands outlive the windows: each connection goes with this window.
    commandes->etatChange.connect(sigc::mem_fun(*this, &Fenetre::envoyerEtatAuxPagesInternes));
    commandes->raccourcisChange.connect(sigc::mem_fun(*this, &Fenetre::majEtoile));
    commandes->accentChange.connect(sigc::mem_fun(*this, &Fenetre::accentChange));
}

void Fenetre::accentChange() {
    if (fermee_) return;  // closed, waiting to be freed: shows nothing
    toutRedessiner();
    envoyerEtatAuxPagesInternes();
}

}  // namespace sorvenia
