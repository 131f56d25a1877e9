#pragma once
// The page's context menu as the browser decides it: what was under the pointer, the engine's
// own items, and the items to show. Plain data, free of GTK and WebKit, so that the choice of
// items is tested without a display (window/logique/menu_contextuel).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sorvenia {

// The engine's stock items the browser knows. Anything else the engine offers is `autre`.
enum class ActionMoteur {
    autre,
    // Navigation, offered on the page itself.
    precedente, suivante, arreter, actualiser,
    // Links, images, frames and media: replaced by the browser's own items or dropped.
    ouvrirLien, ouvrirLienFenetre, enregistrerLien, copierLien,
    ouvrirImageFenetre, enregistrerImage, copierImage, copierAdresseImage,
    ouvrirCadreFenetre, ouvrirMediaFenetre, enregistrerMedia, copierAdresseMedia,
    lire, pause, sourdine, commandesMedia, boucle, pleinEcranVideo,
    // Editing and spelling.
    suggestion, aucuneSuggestion, ignorerOrthographe, apprendreOrthographe, ignorerGrammaire,
    couper, copier, coller, collerTexteBrut, supprimer, toutSelectionner, emoji,
    methodesSaisie, unicode, menuOrthographe, menuPolice,
    inspecter,
};

// One item of the engine's menu, as it came.
struct ElementMoteur {
    ActionMoteur action = ActionMoteur::autre;
    std::string titre;  // the engine's label, when it gives it (tests)
};

// What was under the pointer, and the menu the engine made for it.
struct CibleContextuelle {
    std::string lien;       // the link's address; empty: no link
    std::string image;      // the image's address; empty: no image
    std::string selection;  // the selected text; empty: none, blank: one whose text is unknown
    bool editable = false;  // a text field or an editable element
    bool interne = false;   // the page is one of the browser's own
    std::vector<ElementMoteur> moteur;
};

// What the browser does itself.
enum class ActionNavigateur {
    ouvrirLienOnglet,
    ouvrirLienFenetre,
    copierAdresseLien,
    enregistrerLien,
    ouvrirImageOnglet,
    enregistrerImage,
    copierAdresseImage,
    rechercher,
};

struct EntreeContextuelle {
    enum class Genre { navigateur, moteur, separateur };
    Genre genre = Genre::separateur;
    ActionNavigateur navigateur = ActionNavigateur::ouvrirLienOnglet;  // for `Genre::navigateur`
    ActionMoteur moteur = ActionMoteur::autre;                         // for `Genre::moteur`
    std::string titre;
    // For `Genre::moteur`: the engine's own item kept as it came, at this index of
    // `CibleContextuelle::moteur` (a spelling suggestion); none: a new item of that action.
    std::optional<std::size_t> original;

    bool operator==(const EntreeContextuelle&) const = default;
};

}  // namespace sorvenia
