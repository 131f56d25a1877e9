/*
 * Composes the context menu for what lies under the pointer, mixing the browser's own entries with
 * the engine's items relabelled in French. composerMenuContextuel adds sections in a fixed order
 * to a Menu, which handles the separators, and falls back on navigation when no section applied.
 * The other functions shorten the selected text for a label, decide whether an address may be
 * opened from the menu, and name the search engine.
 */
#include "window/logique/menu_contextuel.hpp"

#include <string_view>

#include <glib.h>

#include "engine/logique/internes.hpp"
#include "settings/reglages.hpp"

namespace sorvenia {

namespace {

using Genre = EntreeContextuelle::Genre;

// One section of the menu each; an engine item is shown when its section is asked for.
enum class Groupe { aucun, orthographe, edition, media, navigation };

struct Traduction {
    ActionMoteur action;
    Groupe groupe;
    const char* titre;  // null: the engine's own label is kept (a suggested word)
};

// The engine's items the menu keeps, with their French labels. Anything missing here is left
// out: links, images and inspection get the browser's own items; submenus (input methods,
// fonts, spelling options) and "new window" items that would open a tab are dropped.
constexpr Traduction kTraductions[] = {
    {ActionMoteur::suggestion, Groupe::orthographe, nullptr},
    {ActionMoteur::aucuneSuggestion, Groupe::orthographe, "Aucune suggestion"},
    {ActionMoteur::ignorerOrthographe, Groupe::orthographe, "Ignorer ce mot"},
    {ActionMoteur::apprendreOrthographe, Groupe::orthographe, "Ajouter au dictionnaire"},
    {ActionMoteur::ignorerGrammaire, Groupe::orthographe, "Ignorer la grammaire"},
    {ActionMoteur::couper, Groupe::edition, "Couper"},
    {ActionMoteur::copier, Groupe::edition, "Copier"},
    {ActionMoteur::coller, Groupe::edition, "Coller"},
    {ActionMoteur::collerTexteBrut, Groupe::edition, "Coller sans la mise en forme"},
    {ActionMoteur::supprimer, Groupe::edition, "Supprimer"},
    {ActionMoteur::toutSelectionner, Groupe::edition, "Tout sélectionner"},
    {ActionMoteur::emoji, Groupe::edition, "Insérer un émoji"},
    {ActionMoteur::lire, Groupe::media, "Lire"},
    {ActionMoteur::pause, Groupe::media, "Pause"},
    // One engine item each for both states, whose label the engine does not hand over.
    {ActionMoteur::sourdine, Groupe::media, "Couper ou rétablir le son"},
    {ActionMoteur::commandesMedia, Groupe::media, "Afficher ou masquer les commandes"},
    {ActionMoteur::boucle, Groupe::media, "Lire en boucle"},
    {ActionMoteur::pleinEcranVideo, Groupe::media, "Plein écran"},
    {ActionMoteur::copierAdresseMedia, Groupe::media, "Copier l'adresse du média"},
    {ActionMoteur::enregistrerMedia, Groupe::media, "Enregistrer le média sous…"},
    {ActionMoteur::precedente, Groupe::navigation, "Page précédente"},
    {ActionMoteur::suivante, Groupe::navigation, "Page suivante"},
    {ActionMoteur::arreter, Groupe::navigation, "Arrêter"},
    {ActionMoteur::actualiser, Groupe::navigation, "Actualiser"},
};

// Null means that the menu leaves the engine's item out. The pointer leads into the constant
// table, so it stays valid.
const Traduction* traduction(ActionMoteur action) {
    for (const auto& t : kTraductions) {
        if (t.action == action) return &t;
    }
    return nullptr;
}

// Collects the entries in display order. Callers may ask for a separator after each section, even
// an empty one: doubled, leading and trailing ones never reach the result.
class Menu {
public:
    // The entry has a field for each kind of action; here the engine's is filled with "autre", and
    // genre tells which one counts.
    void navigateur(ActionNavigateur action, std::string titre) {
        entrees_.push_back({Genre::navigateur, action, ActionMoteur::autre, std::move(titre), std::nullopt});
    }
    // original is the item's index in cible.moteur, given when the engine's own label is kept. The
    // browser action stored here is a mere filler.
    void moteur(ActionMoteur action, std::string titre, std::optional<std::size_t> original = {}) {
        entrees_.push_back({Genre::moteur, ActionNavigateur::ouvrirLienOnglet, action, std::move(titre), original});
    }
    void separateur() {
        // Relies on a default-built entry being a separator.
        if (!entrees_.empty() && entrees_.back().genre != Genre::separateur) entrees_.push_back({});
    }
    // The engine's items of `groupe`, in its order; whether there was any.
    bool groupe(const CibleContextuelle& cible, Groupe groupe) {
        bool un = false;
        for (std::size_t i = 0; i < cible.moteur.size(); ++i) {
            const ElementMoteur& e = cible.moteur[i];
            const Traduction* t = traduction(e.action);
            if (!t || t->groupe != groupe) continue;
            if (t->titre) moteur(e.action, t->titre);
            else moteur(e.action, e.titre, i);
            un = true;
        }
        return un;
    }
    // Drops the separator left by the last section, then moves the entries out: call it last, and
    // once.
    std::vector<EntreeContextuelle> fin() {
        if (!entrees_.empty() && entrees_.back().genre == Genre::separateur) entrees_.pop_back();
        return std::move(entrees_);
    }

private:
    std::vector<EntreeContextuelle> entrees_;
};

}  // namespace

std::vector<EntreeContextuelle> composerMenuContextuel(const CibleContextuelle& cible,
                                                       const std::string& moteurRecherche) {
    Menu menu;
    // Set once a section about the target applies; the navigation items are then left out.
    bool contenu = false;
    if (cible.editable) {
        // The result is not needed: an editable field counts as content even if the engine offers
        // nothing for it.
        menu.groupe(cible, Groupe::orthographe);
        menu.separateur();
        menu.groupe(cible, Groupe::edition);
        menu.separateur();
        contenu = true;
    }
    // Not exclusive with the next sections: an image inside a link gets both sets of entries.
    if (!cible.lien.empty()) {
        menu.navigateur(ActionNavigateur::ouvrirLienOnglet, "Ouvrir le lien dans un nouvel onglet");
        menu.navigateur(ActionNavigateur::ouvrirLienFenetre, "Ouvrir le lien dans une nouvelle fenêtre");
        menu.navigateur(ActionNavigateur::copierAdresseLien, "Copier l'adresse du lien");
        menu.navigateur(ActionNavigateur::enregistrerLien, "Enregistrer le lien sous…");
        menu.separateur();
        contenu = true;
    }
    if (!cible.image.empty()) {
        menu.navigateur(ActionNavigateur::ouvrirImageOnglet, "Ouvrir l'image dans un nouvel onglet");
        menu.navigateur(ActionNavigateur::enregistrerImage, "Enregistrer l'image sous…");
        // Added whether or not the engine's list holds it, like Copier and Inspecter below.
        menu.moteur(ActionMoteur::copierImage, "Copier l'image");
        menu.navigateur(ActionNavigateur::copierAdresseImage, "Copier l'adresse de l'image");
        menu.separateur();
        contenu = true;
    }
    // In an editable field, copying comes from the edition group; a second entry here would repeat
    // it.
    if (!cible.selection.empty() && !cible.editable) {
        menu.moteur(ActionMoteur::copier, "Copier");
        // The engine tells a selection without its text when the page kept it from us.
        if (const std::string extrait = extraitSelection(cible.selection);
            !moteurRecherche.empty() && !extrait.empty()) {
            menu.navigateur(ActionNavigateur::rechercher, "Rechercher « " + extrait + " » avec " + moteurRecherche);
        }
        menu.separateur();
        contenu = true;
    }
    // Tested first, unlike the editable groups: without any media item, contenu must stay false
    // for navigation to appear.
    if (menu.groupe(cible, Groupe::media)) {
        menu.separateur();
        contenu = true;
    }
    if (!contenu) {
        menu.groupe(cible, Groupe::navigation);
        menu.separateur();
    }
    // The browser's own pages are not opened to inspection: their world holds the bridge.
    if (!cible.interne) menu.moteur(ActionMoteur::inspecter, "Inspecter l'élément");
    return menu.fin();
}

// Folds each run of blanks into one space, then cuts after longueur characters, adding an ellipsis
// if something was left out.
std::string extraitSelection(const std::string& texte, std::size_t longueur) {
    std::string plie;
    bool blanc = false;
    for (char c : texte) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            // Remembers the blank instead of writing it: leading ones are dropped as plie is
            // empty, trailing ones as no character follows. "  a \n b " becomes "a b".
            blanc = !plie.empty();
            continue;
        }
        if (blanc) plie += ' ';
        blanc = false;
        plie += c;
    }
    // Counted in characters, never cutting one in two.
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < plie.size(); ++i) {
        // In UTF-8, bytes of the form 10xxxxxx continue a character, so they are not counted.
        if ((static_cast<unsigned char>(plie[i]) & 0xC0) == 0x80) continue;
        // Reached when one character too many begins. With longueur 3, "été" comes back whole
        // although it has 5 bytes, and "étés" becomes "été…".
        if (caracteres == longueur) {
            std::string coupe = plie.substr(0, i);
            while (!coupe.empty() && coupe.back() == ' ') coupe.pop_back();
            // Spaces before the cut are gone by now: with longueur 3, "ab cd" gives "ab…".
            return coupe + "…";
        }
        ++caracteres;
    }
    return plie;
}

bool ouvrableDepuisMenu(const std::string& adresse, const std::optional<std::string>& page) {
    // The string belongs to GLib and must not be freed; it is null when the address has no valid
    // scheme.
    const char* schema = g_uri_peek_scheme(adresse.c_str());  // lower case
    // An address without a scheme, such as "page.html", is refused too.
    if (!schema || std::string_view(schema) == "javascript") return false;
    // An internal address opens from an internal page; an unknown page counts as not internal.
    if (estInterne(adresse)) return page && estInterne(*page);
    return true;
}

std::string nomMoteurRecherche(const Reglages& reglages) {
    const auto& moteurs = Reglages::moteurs();
    // An unset id, or one that matches no engine, falls through to the first of the list, which
    // must therefore not be empty.
    if (const auto id = reglages.s("Moteur")) {
        for (const auto& m : moteurs) {
            if (m.id == *id) return m.nom;
        }
    }
    return moteurs.front().nom;
}

}  // namespace sorvenia
