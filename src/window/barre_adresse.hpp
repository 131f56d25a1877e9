#pragma once
// The window's side of the address field: the suggestion list rebuilt on every change of the
// typed text, the keys that move through it, open a choice or give up, the list hidden a
// moment after the field loses the keyboard, and a press on a row.

#include <memory>
#include <optional>
#include <string>

#include <sigc++/connection.h>

#include "history/completion.hpp"
#include "interfaces/horloge.hpp"
#include "interfaces/vivant.hpp"
#include "views/champ.hpp"
#include "views/suggestions.hpp"
#include "window/logique/icones_pages.hpp"

namespace sorvenia {

class FabriqueVues;
class Fenetre;
class Historique;
class Plan;

class BarreAdresse {
public:
    // `racine` holds both the toolbar (with the field) and the list.
    BarreAdresse(Fenetre& fenetre, Champ& champ, Suggestions& suggestions, Plan& racine, Horloge& horloge,
                 Historique& historique, FabriqueVues& fabrique);
    ~BarreAdresse();
    BarreAdresse(const BarreAdresse&) = delete;
    BarreAdresse& operator=(const BarreAdresse&) = delete;

    // Keeps a shown list under the field after a layout.
    void placer();
    // A tab's page now shows this icon: its history rows show it too.
    void apprendreIcone(const std::string& url, const IconeSite& icone) { icones_.apprendre(url, icone); }
    const IconesPages& icones() const { return icones_; }

private:
    void proposer();
    bool touche(unsigned touche, Gdk::ModifierType modificateurs);
    void valider();
    // Alt+Enter: what Return would open, in a new tab in front.
    void validerDansUnOnglet();
    // What Return opens: the highlighted row, the completion shown, or the typed text.
    std::optional<std::string> cible() const;
    // Inline completion: offered after the field took a key, refused by Backspace or Delete.
    void completerSaisie();
    bool completionAffichee() const;
    void completionLachee();
    bool refuserCompletion();
    void abandonner();
    void oublierChoix();
    void choisir(const std::string& url);
    // Loads `url` in the active tab and gives it the keyboard; false without a web view.
    bool charger(const std::string& url);

    Fenetre& fenetre_;
    Champ& champ_;
    Suggestions& suggestions_;
    Plan& racine_;
    Horloge& horloge_;
    Historique& historique_;
    IconesPages icones_;  // of the history rows
    std::unique_ptr<Minuterie> masquage_;  // the hide after the field lost the keyboard
    CompletionEnLigne completion_;
    sigc::connection completer_;  // the completion waiting for the field to settle the key
    bool ecriture_ = false;       // the text changes by our hand, not the user's
    Vivant vivant_;
};

}  // namespace sorvenia
