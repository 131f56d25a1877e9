/*
 * Checks what a right click offers without building a window or a view. A CibleContextuelle
 * describes what was hit together with the items the engine proposed; composerMenuContextuel turns
 * it, with a search engine's name, into a list of entries. decrire flattens that list into one
 * string, so a comparison covers labels, order and separators at once. The last tests take the
 * rules around the menu: the excerpt of a selection, which addresses a page may open, and the
 * search engine's display name read from the settings.
 */
#include "window/logique/menu_contextuel.hpp"

#include <gtest/gtest.h>

#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {

using A = ActionMoteur;

// The menu in one line: browser items by label, engine items as "[label]", separators "|".
std::string decrire(const std::vector<EntreeContextuelle>& menu) {
    std::string ligne;
    for (const auto& e : menu) {
        // The space goes between entries, not after each, so an empty menu gives "" as the last
        // row of the table expects.
        if (!ligne.empty()) ligne += " ";
        switch (e.genre) {
        case EntreeContextuelle::Genre::separateur: ligne += "|"; break;
        case EntreeContextuelle::Genre::navigateur: ligne += e.titre; break;
        // The label is the entry's own title, not the engine's words: an item that came in as
        // "_Copy" is expected here as "[Copier]".
        case EntreeContextuelle::Genre::moteur: ligne += "[" + e.titre + "]"; break;
        }
    }
    return ligne;
}

// What the engine offers, in its own words, for each kind of hit.
const std::vector<ElementMoteur> kPage = {
    {A::precedente, "_Back"}, {A::suivante, "_Forward"}, {A::actualiser, "_Reload"}, {A::inspecter, "Inspect _Element"}};
// Of these five, just the inspection is expected to survive as an engine item; the four link items
// give way to the browser's own.
const std::vector<ElementMoteur> kLien = {{A::ouvrirLien, "_Open Link"},
                                          {A::ouvrirLienFenetre, "Open Link in New _Window"},
                                          {A::enregistrerLien, "_Download Linked File"},
                                          {A::copierLien, "Copy Link Loc_ation"},
                                          {A::inspecter, "Inspect _Element"}};
// Has no inspection item, so the plain image case adds one with avec. Copying the picture itself
// stays with the engine, while saving it and copying its address become browser items.
const std::vector<ElementMoteur> kImage = {{A::ouvrirImageFenetre, "Open _Image in New Window"},
                                           {A::enregistrerImage, "Sa_ve Image As"},
                                           {A::copierImage, "Cop_y Image"},
                                           {A::copierAdresseImage, "Copy Image _Address"}};
// The two suggestions must stay first: the test on kept items expects them at indexes 0 and 1.
// Input methods and Unicode insertion are here to be dropped from the expected menu.
const std::vector<ElementMoteur> kChamp = {{A::suggestion, "bonjour"},         {A::suggestion, "bonsoir"},
                                           {A::ignorerOrthographe, "_Ignore"}, {A::apprendreOrthographe, "_Learn"},
                                           {A::couper, "Cu_t"},                {A::copier, "_Copy"},
                                           {A::coller, "_Paste"},              {A::supprimer, "_Delete"},
                                           {A::toutSelectionner, "Select _All"}, {A::methodesSaisie, "Input _Methods"},
                                           {A::unicode, "_Insert Unicode"},    {A::inspecter, "Inspect _Element"}};
// "_Unmute" and "_Hide Controls" depend on the media's state; the expected French labels name both
// directions, so they hold in either state.
const std::vector<ElementMoteur> kVideo = {{A::pause, "_Pause"},
                                           {A::sourdine, "_Unmute"},
                                           {A::commandesMedia, "_Hide Controls"},
                                           {A::ouvrirMediaFenetre, "Open _Video in New Window"},
                                           {A::copierAdresseMedia, "Copy Video _Link Location"}};

// Takes the first list by value, so appending to it leaves the shared constants unchanged.
std::vector<ElementMoteur> avec(std::vector<ElementMoteur> a, const std::vector<ElementMoteur>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Cas {
    const char* nom;
    CibleContextuelle cible;
    std::string attendu;
};

// Written for reading, so it must pass through sansBarres before a comparison; a raw " | " would
// be taken for a real separator.
const std::string kLiens = "Ouvrir le lien dans un nouvel onglet | Ouvrir le lien dans une nouvelle fenêtre | "
                           "Copier l'adresse du lien | Enregistrer le lien sous…";
const std::string kImages = "Ouvrir l'image dans un nouvel onglet | Enregistrer l'image sous… | [Copier l'image] | "
                            "Copier l'adresse de l'image";

std::string sansBarres(std::string s) {
    // The table writes items apart with " | " for reading; the menu has no separators there.
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Near the end of the string compare looks at the characters left, so a shorter tail just
        // differs and is copied as it is.
        if (s.compare(i, 3, " | ") == 0) {
            r += ' ';
            // Two steps here and one from the loop skip the three characters of " | ": "a | b"
            // becomes "a b".
            i += 2;
        } else {
            r += s[i];
        }
    }
    return r;
}

TEST(MenuContextuel, ChaqueCibleDonneSesElementsEnFrancais) {
    // Fields left out of a target keep their defaults. In the image inside a link, the engine's
    // inspection item sits between the link and image items, yet it is expected last, after its
    // own separator. The selection and video rows expect an inspection item though their engine
    // lists have none; the rows with interne set expect none, even when the engine offers it.
    const Cas cas[] = {
        {"page", {.moteur = kPage}, "[Page précédente] [Page suivante] [Actualiser] | [Inspecter l'élément]"},
        {"lien", {.lien = "https://a.test/", .moteur = kLien}, sansBarres(kLiens) + " | [Inspecter l'élément]"},
        {"image", {.image = "https://a.test/i.png", .moteur = avec(kImage, {{A::inspecter, "Inspect"}})},
         sansBarres(kImages) + " | [Inspecter l'élément]"},
        {"image dans un lien",
         {.lien = "https://a.test/", .image = "https://a.test/i.png", .moteur = avec(kLien, kImage)},
         sansBarres(kLiens) + " | " + sansBarres(kImages) + " | [Inspecter l'élément]"},
        {"sélection", {.selection = "le  chat\n noir", .moteur = {{A::copier, "_Copy"}}},
         "[Copier] Rechercher « le chat noir » avec Qwant | [Inspecter l'élément]"},
        {"champ avec une faute",
         {.editable = true, .moteur = kChamp},
         "[bonjour] [bonsoir] [Ignorer ce mot] [Ajouter au dictionnaire] | [Couper] [Copier] [Coller] [Supprimer] "
         "[Tout sélectionner] | [Inspecter l'élément]"},
        {"sélection dans un champ: ses propres éléments, sans recherche",
         {.selection = "mot", .editable = true, .moteur = {{A::copier, "_Copy"}, {A::coller, "_Paste"}}},
         "[Copier] [Coller] | [Inspecter l'élément]"},
        {"vidéo: sans fenêtre", {.moteur = kVideo},
         "[Pause] [Couper ou rétablir le son] [Afficher ou masquer les commandes] [Copier l'adresse du média] | "
         "[Inspecter l'élément]"},
        {"page interne: sans inspection", {.interne = true, .moteur = kPage},
         "[Page précédente] [Page suivante] [Actualiser]"},
        {"lien d'une page interne", {.lien = "sorvenia://accueil/x", .interne = true, .moteur = kLien},
         sansBarres(kLiens)},
        {"rien que le navigateur connaisse", {.interne = true, .moteur = {{A::autre, "Custom"}, {A::menuPolice, "Font"}}},
         ""},
    };
    for (const auto& c : cas) {
        // "Qwant" shows up just in the row with a selection outside a field, which proves the
        // search label uses the name passed in.
        EXPECT_EQ(decrire(composerMenuContextuel(c.cible, "Qwant")), c.attendu) << c.nom;
    }
}

TEST(MenuContextuel, SansMoteurNiTexteDeSelectionPasDeRecherche) {
    // No engine items are given, yet "[Copier]" is expected: a selection is enough for it. With
    // interne set there is no inspection to follow.
    EXPECT_EQ(decrire(composerMenuContextuel({.selection = "mot", .interne = true}, "")), "[Copier]");
    // A selection whose text did not reach us.
    EXPECT_EQ(decrire(composerMenuContextuel({.selection = " ", .interne = true}, "Qwant")), "[Copier]");
}

TEST(MenuContextuel, LesSuggestionsGardentLElementDuMoteur) {
    // The engine replaces the word with the chosen item's own: kept as it came, by index.
    const auto menu = composerMenuContextuel({.editable = true, .moteur = kChamp}, "Qwant");
    // Stops the test before menu[0] and menu[1] are read from a shorter list.
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu[0].original, std::optional<std::size_t>(0));
    EXPECT_EQ(menu[1].original, std::optional<std::size_t>(1));
    // The other entries, separators among them, must carry no index, or they would be tied to an
    // engine item by mistake.
    for (std::size_t i = 2; i < menu.size(); ++i) EXPECT_FALSE(menu[i].original) << menu[i].titre;
}

TEST(MenuContextuel, ExtraitDeLaSelection) {
    // Runs of spaces, tabs and newlines fold to one space and the ends are trimmed. A text of
    // exactly 28 characters stays whole; the long phrase is cut after "longue", its 27th
    // character, with no space left before the ellipsis.
    const std::pair<std::string, std::string> cas[] = {
        {"court", "court"},
        {"  \t espaces \n\n pliés  ", "espaces pliés"},
        {"exactement vingt-huit lettre", "exactement vingt-huit lettre"},
        {"une phrase bien plus longue que le titre ne le permet", "une phrase bien plus longue…"},
        // Accented letters count as one; a cut never splits one.
        {"ééééééééééééééééééééééééééééééé", "éééééééééééééééééééééééééééé…"},
        {"", ""},
    };
    for (const auto& [texte, attendu] : cas) EXPECT_EQ(extraitSelection(texte), attendu) << texte;
}

TEST(MenuContextuel, CeQuUnePagePeutOuvrirParLeMenu) {
    const std::optional<std::string> web = "https://a.test/", interne = "sorvenia://accueil/index.html";
    struct {
        const char* adresse;
        // Address of the page the menu was opened on; with none known, one of our own pages is
        // refused, as it is from a web page.
        std::optional<std::string> page;
        bool ouvrable;
    } const cas[] = {
        {"https://b.test/x", web, true},
        {"http://127.0.0.1:8000/", interne, true},
        {"data:text/plain,a", web, true},
        {"javascript:alert(1)", web, false},
        {"JavaScript:alert(1)", interne, false},
        {"sorvenia://accueil/parametres.html", web, false},  // a stranger's page reaching ours
        {"SORVENIA://accueil/parametres.html", web, false},
        {"sorvenia://accueil/parametres.html", std::nullopt, false},
        {"sorvenia://accueil/parametres.html", interne, true},
        {"pas une adresse", web, false},
    };
    // Schemes are matched whatever their case, and a script is refused even from an internal page,
    // which may still open another internal one.
    for (const auto& c : cas) EXPECT_EQ(ouvrableDepuisMenu(c.adresse, c.page), c.ouvrable) << c.adresse;
}

TEST(MenuContextuel, NomDuMoteurChoisi) {
    // Declared before the settings, so the folder is destroyed after the object whose file lives
    // in it.
    test::DossierTemp dossier;
    Reglages reglages(dossier.chemin() / "parametres.json");
    // Nothing has been set yet, so this is the default. Below, the stored identifier "duckduckgo"
    // comes back as the display name "DuckDuckGo".
    EXPECT_EQ(nomMoteurRecherche(reglages), "Google");
    reglages.poser("Moteur", "duckduckgo");
    EXPECT_EQ(nomMoteurRecherche(reglages), "DuckDuckGo");
    reglages.poser("Moteur", "inconnu");  // as the address field: the first one
    EXPECT_EQ(nomMoteurRecherche(reglages), "Google");
}

}  // namespace
}  // namespace sorvenia
