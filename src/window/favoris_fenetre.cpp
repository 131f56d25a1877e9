// The home sites as the window changes them, and the star of the toolbar.

#include "account/synchronisation.hpp"
#include "settings/json_sur.hpp"
#include "settings/reglages.hpp"
#include "views/icones.hpp"
#include "window/accessible.hpp"
#include "window/fenetre.hpp"
#include "window/logique/favoris.hpp"
#include "window/logique/operations_sites.hpp"

namespace sorvenia {

void Fenetre::enregistrerRaccourcis(const nlohmann::json& liste) {
    auto& reglages = services_.reglages;
    reglages.poser("Raccourcis", versTexte(liste));
    reglages.enregistrer();
    envoyerEtatPartout();
    if (services_.synchro) services_.synchro->profilChange();
}

void Fenetre::modifierSites(VueWeb& vue, const nlohmann::json& operation) {
    auto& reglages = services_.reglages;
    auto liste = appliquerOperation(reglages.raccourcis(), operation);
    if (!liste || !listeAcceptable(*liste)) {
        envoyerSiVivante(vue, etat());  // the page shows what is stored again
        return;
    }
    if (const auto op = operation.find("op"); op != operation.end() && *op == "identifier") {
        // Ids only let the pages name folders: nobody's change. Stamped, they would make a
        // home page just opened newer than the account and push its list over the account's.
        reglages.poser("Raccourcis", versTexte(*liste));
        reglages.enregistrer();
        if (services_.synchro) services_.synchro->profilAdopte();
        envoyerEtatPartout();
        return;
    }
    enregistrerRaccourcis(*liste);
    majEtoile();
}

void Fenetre::basculerFavori() {
    const Onglet* o = onglets_.actif();
    if (!o) return;
    // The tab keeps the last title it saw while a page has none; the tile is named after the
    // page shown now.
    const std::string titre = o->vue ? o->vue->titre() : o->titre;
    auto b = basculer(services_.reglages.raccourcis(), o->url, titre);
    enregistrerRaccourcis(b.liste);
    majEtoile();
    bulle_.montrer(b.retire ? "Retiré de ton accueil." : "Ajouté à ton accueil.");
}

void Fenetre::majEtoile() {
    auto* bouton = this->bouton("etoile");
    if (!bouton) return;
    const Onglet* o = onglets_.actif();
    const Etoile e = etoile(services_.reglages.raccourcis(), o ? o->url : std::string());
    if (bouton->get_visible() != e.visible) {
        bouton->set_visible(e.visible);
        racine_.queue_allocate();  // a button came or went
    }
    const char* symbole = e.presente ? "star.fill" : "star";
    const char* bulle = e.presente ? "Retirer de l'accueil" : "Ajouter à l'accueil";
    bouton->set_icon_name(Glib::ustring(std::string(nomIcone(symbole))));
    bouton->set_tooltip_text(bulle);
    teinter(*bouton, e.presente ? "braise-claire" : "cendre");
    etiqueter(*bouton, "Favori");
}

}  // namespace sorvenia
