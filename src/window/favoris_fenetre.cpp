// The star of the toolbar: the page shown among the home sites, added or removed.

#include "settings/reglages.hpp"
#include "views/icones.hpp"
#include "window/accessible.hpp"
#include "window/fenetre.hpp"
#include "window/logique/favoris.hpp"

namespace sorvenia {

void Fenetre::basculerFavori() {
    const Onglet* o = onglets_.actif();
    if (!o) return;
    // The tab keeps the last title it saw while a page has none; the tile is named after the
    // page shown now.
    const std::string titre = o->vue ? o->vue->titre() : o->titre;
    auto b = basculer(services_.reglages.raccourcis(), o->url, titre);
    if (!services_.commandes) return;
    services_.commandes->enregistrerRaccourcis(b.liste);  // the star follows, in every window
    bulle_.montrer(b.retire ? "Retiré de ton accueil." : "Ajouté à ton accueil.");
}

void Fenetre::majEtoile() {
    auto* bouton = this->bouton("etoile");
    if (!bouton || fermee_) return;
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
