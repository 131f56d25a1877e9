/*
 * Keeps the whole menu bar as one constant table and turns such a table into the Gio::Menu model
 * that GTK displays. The installers in src/app/raccourcis.cpp read rows of the same type, so a
 * single row settles an item's label, its action, its keys and whether they act before the page.
 * The builder takes the rows in order, cuts each menu into sections at the blank ones and leaves
 * out those kept only for their keys. It registers no action or accelerator itself.
 */
#include "app/menu.hpp"

#include <giomm/menuitem.h>

namespace sorvenia {

// The table is built on the first call and shared afterwards, so callers may keep the reference
// for the length of the run.
const std::vector<MenuBarre>& barreDeMenus() {
    // Command is Ctrl, Option is Alt, Control is Super. The desktop's own habits come after
    // the first shortcut of an item, where they collide with nothing.
    constexpr auto reserve = Priorite::navigateur;
    // Fields are given by position: title, action, shortcuts, priority, hidden flag. A row that
    // stops early gets Priorite::page and stays visible, and a bare {} has an empty title, which
    // makes it a separator. One action may fill two rows when its keys need different priorities:
    // "app.retour" has Ctrl+[ after the page in a visible row and Alt+Left before it in a hidden
    // one.
    static const std::vector<MenuBarre> menus{
        {"SORVENIA",
         {{"À propos d'SORVENIA Navigateur", "app.aPropos", {}},
          {},
          {"Paramètres…", "app.parametres", {"<Control>comma"}},
          {},
          {"Masquer SORVENIA", "app.masquer", {"<Control>h"}},
          {"Masquer les autres", "app.masquerAutres", {"<Control><Alt>h"}},
          {},
          {"Quitter SORVENIA", "app.quitter", {"<Control>q"}, reserve}}},
        {"Fichier",
         {{"Nouvel onglet", "app.nouvelOnglet", {"<Control>t"}, reserve},
          {"Nouvelle fenêtre", "app.menuNouvelleFenetre", {"<Control>n"}, reserve},
          {"Ouvrir l'adresse", "app.barreAdresse", {"<Control>l", "<Alt>d", "F6"}, reserve},
          {},
          {"Fermer l'onglet", "app.fermerOnglet", {"<Control>w", "<Control>F4"}, reserve},
          {"Fermer la fenêtre", "app.fermerFenetre", {"<Control><Shift>w"}, reserve},
          {},
          {"Imprimer…", "app.imprimer", {"<Control>p"}}}},
        {"Édition",
         {{"Annuler", "app.annuler", {"<Control>z"}},
          {"Rétablir", "app.retablir", {"<Control><Shift>z"}},
          {},
          {"Couper", "app.couper", {"<Control>x"}},
          {"Copier", "app.copier", {"<Control>c"}},
          {"Coller", "app.coller", {"<Control>v"}},
          {"Tout sélectionner", "app.toutSelectionner", {"<Control>a"}},
          {},
          {"Rechercher…", "app.rechercher", {"<Control>f"}},
          {"Rechercher le suivant", "app.rechercherSuivant", {"<Control>g", "F3"}},
          {"Rechercher le précédent", "app.rechercherPrecedent", {"<Control><Shift>g", "<Shift>F3"}}}},
        {"Présentation",
         {{"Actualiser", "app.recharger", {"<Control>r", "F5"}},
          {"Actualiser sans le cache", "app.rechargerSansCache", {"<Control><Shift>r", "<Shift>F5"}},
          {},
          {"Zoom avant", "app.zoomAvant", {"<Control>plus", "<Control>equal", "<Control>KP_Add"}},
          {"Zoom arrière", "app.zoomArriere", {"<Control>minus", "<Control>KP_Subtract"}},
          {"Taille réelle", "app.tailleReelle", {"<Control>0", "<Control>KP_0"}},
          {},
          {"Onglet suivant", "app.suivant", {"<Control>braceright", "<Control>Tab", "<Control>Page_Down"}, reserve},
          {"Onglet précédent", "app.precedent",
           {"<Control>braceleft", "<Control><Shift>Tab", "<Control>Page_Up"}, reserve},
          {"Onglet 1", "app.onglet1", {"<Control>1", "<Alt>1"}, reserve, true},
          {"Onglet 2", "app.onglet2", {"<Control>2", "<Alt>2"}, reserve, true},
          {"Onglet 3", "app.onglet3", {"<Control>3", "<Alt>3"}, reserve, true},
          {"Onglet 4", "app.onglet4", {"<Control>4", "<Alt>4"}, reserve, true},
          {"Onglet 5", "app.onglet5", {"<Control>5", "<Alt>5"}, reserve, true},
          {"Onglet 6", "app.onglet6", {"<Control>6", "<Alt>6"}, reserve, true},
          {"Onglet 7", "app.onglet7", {"<Control>7", "<Alt>7"}, reserve, true},
          {"Onglet 8", "app.onglet8", {"<Control>8", "<Alt>8"}, reserve, true},
          {"Dernier onglet", "app.onglet9", {"<Control>9", "<Alt>9"}, reserve, true},
          {},
          {"Plein écran", "app.pleinEcran", {"<Control><Super>f", "F11"}, reserve},
          {},
          {"Informations sur le site", "app.infosSite", {"<Control>i"}},
          {"Outils de développement", "app.outilsDeveloppement", {"F12", "<Control><Shift>i"}, reserve}}},
        {"Historique",
         {{"Page précédente", "app.retour", {"<Control>bracketleft"}},
          {"Page suivante", "app.avance", {"<Control>bracketright"}},
          // The engine takes Alt with an arrow for its own (the page never leaves it unhandled),
          // so the desktop's keys for going back and forth come before the page.
          {"Page précédente", "app.retour", {"<Alt>Left"}, reserve, true},
          {"Page suivante", "app.avance", {"<Alt>Right"}, reserve, true},
          {"Page d'accueil", "app.accueil", {"<Alt>Home"}},
          {},
          {"Afficher l'historique", "app.historique", {"<Control>y"}},
          {},
          {"Ajouter à l'accueil ou l'en retirer", "app.etoile", {"<Control>d"}},
          {},
          {"Rouvrir l'onglet fermé", "app.rouvrirOnglet", {"<Control><Shift>t"}, reserve},
          {"Rouvrir la fenêtre fermée", "app.rouvrirFenetre", {"<Control><Shift>n"}, reserve}}},
        {"Fenêtre",
         {{"Réduire", "app.reduire", {"<Control>m"}},
          {"Agrandir", "app.agrandir", {}},
          {},
          {"Téléchargements", "app.telechargements", {"<Control>j"}}}},
    };
    return menus;
}

// `fenetres` is assigned only when a menu is titled "Fenêtre"; with a table that has none, the
// caller's pointer keeps its earlier value.
Glib::RefPtr<Gio::Menu> construireMenu(const std::vector<MenuBarre>& menus,
                                       Glib::RefPtr<Gio::Menu>& fenetres) {
    auto barre = Gio::Menu::create();
    for (const auto& m : menus) {
        auto sousMenu = Gio::Menu::create();
        auto section = Gio::Menu::create();
        // Items gather in `section` until a separator closes it. "Fichier" thus gives three
        // sections, of three, two and one items.
        for (const auto& e : m.elements) {
            // Skipped here only: the shortcut installers do not look at `cache`, so the keys of a
            // hidden row still work. The nine tab rows of "Présentation" add nothing, and their
            // section shows just the next and previous tab.
            if (e.cache) continue;
            if (e.titre.empty()) {  // separators are section breaks
                sousMenu->append_section(section);
                section = Gio::Menu::create();
                continue;
            }
            auto item = Gio::MenuItem::create(e.titre, e.action);
            // Shown from the item itself: the shortcuts that pages see first are not the
            // application's accelerators, which the menu would otherwise show.
            if (!e.raccourcis.empty()) {
                // The first shortcut is the one displayed, so the order within a row matters:
                // "Ouvrir l'adresse" shows Ctrl+L, not Alt+D or F6.
                item->set_attribute_value("accel", Glib::Variant<Glib::ustring>::create(e.raccourcis.front()));
            }
            // Appending copies the item's attributes into the menu, so "accel" has to be set
            // before this point; a later change to `item` would not show.
            section->append_item(item);
        }
        // No separator follows the last group, so it is added here; without this, "Imprimer…"
        // would be missing from "Fichier".
        sousMenu->append_section(section);
        // Matched on the displayed title: renaming that menu in the table means changing this
        // string too.
        if (m.titre == "Fenêtre") {
            // Sections are linked rather than copied, so windows the caller adds to this empty one
            // later appear in the menu already built.
            fenetres = Gio::Menu::create();
            sousMenu->append_section(fenetres);
        }
        barre->append_submenu(m.titre, sousMenu);
    }
    return barre;
}

}  // namespace sorvenia
