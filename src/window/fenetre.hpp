#pragma once
// One browser window: its tabs (held by `Onglets`, which this window shows), the tab strip,
// the toolbar with the address field, the page area and the notice bubble.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/applicationwindow.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/windowcontrols.h>
#include <nlohmann/json.hpp>

#include "engine/destinataire_pont.hpp"
#include "views/bandeau.hpp"
#include "views/bulle.hpp"
#include "window/dialogues.hpp"
#include "window/logique/hote.hpp"
#include "window/logique/onglets.hpp"
#include "window/plan.hpp"

namespace sorvenia {

class Fenetre : public Gtk::ApplicationWindow, public HoteOnglets, public DestinatairePont {
public:
    // The internal pages.
    static inline const std::string& accueil = sorvenia::accueil;
    static inline const std::string& pageParametres = sorvenia::pageParametres;
    static inline const std::string& pageHistorique = sorvenia::pageHistorique;
    static bool estInterne(const std::string& adresse) { return sorvenia::estInterne(adresse); }

    // Builds a window: with addresses (resolved already, loaded as they are), one tab for each
    // (the last shown); without, the saved session or the home page. The caller shows it. The
    // window lives until it closes.
    static Fenetre& creer(const std::vector<std::string>& adresses, const Services& services);
    // The open windows, in order of opening.
    static const std::vector<Fenetre*>& toutes();
    // Emitted when a window opens, closes or changes its title.
    static sigc::signal<void()>& listeChangee();
    // Frees every window at once, saving nothing (the application is ending).
    static void detruireToutes();
    // Frees the windows already closed (otherwise freed on the next idle turn).
    static void viderCorbeille();

    ~Fenetre() override;

    // Tab operations (also the menu's and the toolbar's commands).
    Onglets& onglets() { return onglets_; }
    const Onglets& onglets() const { return onglets_; }
    Onglet* actif() const { return onglets_.actif(); }
    Onglet& ouvrir(std::optional<std::string> adresse, std::optional<std::size_t> position = {},
                   VueWeb* apparentee = nullptr) {
        return onglets_.ouvrir(std::move(adresse), position, apparentee);
    }
    void activer(Onglet& o) { onglets_.activer(o); }
    void fermer(Onglet& o) { onglets_.fermer(o); }
    void decaler(int pas) { onglets_.decaler(pas); }
    void ongletSuivant() { onglets_.ongletSuivant(); }
    void ongletPrecedent() { onglets_.ongletPrecedent(); }
    void nouvelOnglet() { onglets_.nouvelOnglet(); }
    void fermerOnglet() { onglets_.fermerOnglet(); }
    void retour() { onglets_.retour(); }
    void avance() { onglets_.avance(); }
    void recharger() { onglets_.recharger(); }
    void ouvrirParametres() { onglets_.ouvrirParametres(); }
    void ouvrirHistorique() { onglets_.ouvrirHistorique(); }
    void ouvrirInterne(const std::string& adresse) { onglets_.ouvrirInterne(adresse); }
    void naviguer(VueWeb& vue, const std::string& adresse) { onglets_.naviguer(vue, adresse); }
    Onglet* onglet(const VueWeb& vue) const { return onglets_.onglet(vue); }
    void decharger(Onglet& o) { onglets_.decharger(o); }
    void sauverSession() { onglets_.sauverSession(); }
    bool studioActif() const { return onglets_.studioActif(); }
    void montrerStudio() { onglets_.montrerStudio(); }
    std::string resoudre(const std::string& texte) const;

    // The address field takes the keyboard, its whole text selected.
    void allerBarreAdresse();
    // The menu's editing commands: on the address field while it has the keyboard, else on
    // the page.
    void editer(Edition edition);

    // Layout and refresh.
    void disposer();
    void afficher() override;
    void toutRedessiner();

    // The page bridge.
    bool possede(const VueWeb& vue) const override { return onglets_.possede(vue); }
    void ouvrirTexte(VueWeb& vue, const std::string& texte) override;
    void commande(VueWeb& vue, const nlohmann::json& message) override;

    // What tests look at.
    Bandeau& bandeau() { return bandeau_; }
    Bulle& bulle() { return bulle_; }
    Gtk::Entry& champ() { return champ_; }
    Plan& zone() { return zone_; }
    Gtk::Button* bouton(const std::string& cle) const;
    Dialogues& dialogues() { return dialogues_; }
    bool fermee() const { return fermee_; }

    // The closing sequence: session saved, timer stopped, views released, out of the list.
    void fermerFenetre() override;

private:
    Fenetre(const std::vector<std::string>& adresses, const Services& services);

    // HoteOnglets
    void placerVue(VueWeb& vue) override;
    void retirerVue(VueWeb& vue) override;
    void montrerVue(VueWeb& vue) override;
    void cacherVue(VueWeb& vue) override;
    void brancherVue(VueWeb& vue) override;
    void redessinerBandeau() override { bandeau_.redessiner(); }
    void majStudio() override;
    void notifier(const std::string& message) override { bulle_.montrer(message); }
    void envoyerEtatAuxPagesInternes() override {}

    void construireBarre();
    void validerChamp();
    void abandonnerChamp();
    bool champEnEdition();
    void teinter(Gtk::Button& bouton, const char* teinte);
    void liberer();
    std::vector<TuileOnglet> tuiles() const;

    Services services_;
    Plan racine_;
    Plan zone_;
    Bandeau bandeau_;
    Gtk::WindowControls controles_{Gtk::PackType::START};
    Plan barre_;
    Gtk::Entry champ_;
    Bulle bulle_;
    std::map<std::string, std::unique_ptr<Gtk::Button>> boutons_;
    Dialogues dialogues_{*this};
    Onglets onglets_;  // its views are released by the destructor, before the widgets go
    bool fermee_ = false;
};

}  // namespace sorvenia
