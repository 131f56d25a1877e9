// The page's context menu as the window sees it: the items it shows, and those of its items
// that open tabs and windows.

#include "settings/reglages.hpp"
#include "window/fenetre.hpp"
#include "window/logique/menu_contextuel.hpp"

namespace sorvenia {

void Fenetre::suivreMenuContextuel(VueWeb& vue) {
    // The view is this window's and goes before it.
    vue.menuContextuel = [this](const CibleContextuelle& cible) {
        return composerMenuContextuel(cible, nomMoteurRecherche(services_.reglages));
    };
    vue.choixContextuel.connect(
        [this, &vue](ActionNavigateur action, const CibleContextuelle& cible) { choixContextuel(vue, action, cible); });
}

void Fenetre::choixContextuel(VueWeb& vue, ActionNavigateur action, const CibleContextuelle& cible) {
    Onglet* source = fermee_ ? nullptr : onglets_.onglet(vue);
    if (!source) return;  // its tab closed while the menu was open
    const std::size_t apres = onglets_.index(*source).value_or(onglets_.onglets().size() - 1) + 1;
    switch (action) {
    case ActionNavigateur::ouvrirLienOnglet:
    case ActionNavigateur::ouvrirImageOnglet: {
        const std::string& adresse = action == ActionNavigateur::ouvrirLienOnglet ? cible.lien : cible.image;
        if (!ouvrableDepuisMenu(adresse, vue.adresse())) return;
        // In the background, after the page it came from and the tabs already opened from it,
        // as a middle click does; the tab in front stays.
        onglets_.ouvrirLien(*source, adresse, false);
        return;
    }
    case ActionNavigateur::ouvrirLienFenetre: {
        if (!ouvrableDepuisMenu(cible.lien, vue.adresse())) return;
        Fenetre& fenetre = liste_.creer({cible.lien}, services_);
        if (auto application = get_application()) application->add_window(fenetre);
        fenetre.present();
        return;
    }
    case ActionNavigateur::rechercher:
        // In front, as a search the user asks for is what they want to read next.
        onglets_.ouvrir(services_.reglages.recherche(cible.selection), apres);
        return;
    case ActionNavigateur::copierAdresseLien:
    case ActionNavigateur::copierAdresseImage:
    case ActionNavigateur::enregistrerLien:
    case ActionNavigateur::enregistrerImage:
        return;  // the view's own
    }
}

}  // namespace sorvenia
