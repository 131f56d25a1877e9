#pragma once
// A page's alert, confirmation, text prompt, leave-page question and file choice, as its
// tab's own: shown only while that tab
// is active, the message and its buttons over the page area, never holding up the strip, the
// window or the other tabs. Each page completion is called exactly once: with the user's
// answer, or as cancelled when its tab or its window goes first. A page that opens a dialog
// again within a second of its last one is offered to be silenced: its dialogs are then
// answered as cancelled until it loads a new page.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/window.h>
#include <sigc++/sigc++.h>

#include "interfaces/horloge.hpp"
#include "interfaces/vivant.hpp"
#include "interfaces/vue_web.hpp"
#include "window/plan.hpp"

namespace sorvenia {

class Dialogues {
public:
    // `zone` is the page area the messages cover; `parent`, the window the file chooser
    // belongs to.
    Dialogues(Gtk::Window& parent, Plan& zone, Horloge& horloge);
    ~Dialogues();  // answers what is still open, as cancelled
    Dialogues(const Dialogues&) = delete;
    Dialogues& operator=(const Dialogues&) = delete;

    // Hears a view's dialogs; `oublier` answers them as cancelled when the view goes.
    void suivre(VueWeb& vue);
    void oublier(VueWeb& vue);
    // The view shown in the page area now (none: no tab shown): its oldest dialog shows,
    // every other dialog waits hidden.
    void activer(VueWeb* vue);
    void desactiver(const VueWeb& vue) {
        if (active_ == &vue) activer(nullptr);
    }
    void toutAnnuler();

    // A question of the browser's own over a tab (quitting with pages that would lose what
    // was typed): `fin(true)` when the user confirmed, false when cancelled or the tab went.
    void question(VueWeb& vue, const std::string& entete, const std::string& texte,
                  const std::string& confirmer, std::function<void(bool)> fin);
    // A view asks the user something while its tab is not shown (its leave-page question):
    // the window shows that tab.
    sigc::signal<void(VueWeb&)> reclame;

    std::size_t ouverts() const { return ouverts_.size(); }

    // What tests look at and do.
    struct Apercu {
        const VueWeb* vue;
        std::string entete;  // who asks
        std::string texte;   // what the page says, as shown
        bool silence;        // the offer to silence the page is there
        bool montre;         // on screen
        std::optional<std::string> saisie;  // a prompt's or a sign-in's text field, as it stands
        bool motDePasse = false;             // a password field, its text hidden
    };
    std::vector<Apercu> apercu() const;
    // Answers the oldest open dialog as the user would, by its response id, with the offer
    // to silence the page ticked or not.
    void repondre(int reponse, bool silencer = false);
    // Puts `texte` in the oldest open dialog's text field, if it has one (its password field
    // with `motDePasse`).
    void ecrire(const std::string& texte, bool motDePasse = false);

private:
    struct Ouvert;
    struct Page;
    // Whether the page may open a dialog now; tells whether to offer silencing it.
    bool admettre(VueWeb& vue, bool& offrir);
    // What a card shows beyond the page's text: its header (the page's origin by default),
    // its buttons (none for cancelling: an alert) and a text field.
    struct Carte {
        std::optional<std::string> entete;
        std::optional<std::string> annuler = "Annuler";
        std::string confirmer = "OK";
        std::optional<std::string> saisie;  // the field's first text
        bool identifiants = false;          // a user name and a password field
    };
    Ouvert& message(VueWeb& vue, const std::string& texte, bool offrir, Carte forme,
                    std::function<void(int)> repondre);
    void alerte(VueWeb& vue, const std::string& texte, std::function<void()> fin);
    void confirmation(VueWeb& vue, const std::string& texte, std::function<void(bool)> fin);
    void invite(VueWeb& vue, const std::string& texte, const std::string& defaut,
                std::function<void(std::optional<std::string>)> fin);
    void questionDepart(VueWeb& vue, std::function<void(bool)> fin);
    void identification(VueWeb& vue, const DemandeIdentification& demande,
                        std::function<void(std::optional<Identifiants>)> fin);
    void fichiers(VueWeb& vue, DemandeFichiers demande,
                  std::function<void(std::optional<std::vector<std::string>>)> fin);
    void finir(Ouvert* ouvert, int reponse);
    void afficher();

    Gtk::Window& parent_;
    Plan& zone_;
    Horloge& horloge_;
    std::vector<std::unique_ptr<Ouvert>> ouverts_;  // in the order asked
    std::map<const VueWeb*, std::unique_ptr<Page>> pages_;
    VueWeb* active_ = nullptr;
    Vivant vivant_;
};

}  // namespace sorvenia
