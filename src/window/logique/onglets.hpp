#pragma once
// A window's tabs and everything done with them, without any display: opening, showing,
// closing and moving tabs; the pages' events; studio mode. Downloads, the unloading of hidden
// tabs and the saved session are its collaborators' (`SuiviTelechargements`, `Dechargeur`,
// `SessionOnglets`). The window shows what this holds, told by `change`, and forwards its
// commands here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/sigc++.h>

#include "engine/logique/internes.hpp"
#include "interfaces/vivant.hpp"
#include "window/logique/dechargeur.hpp"
#include "window/logique/modification_onglets.hpp"
#include "window/logique/onglet.hpp"
#include "window/logique/onglets_fermes.hpp"
#include "window/logique/services.hpp"
#include "window/logique/session.hpp"
#include "window/logique/suivi_telechargements.hpp"
#include "window/logique/zoom_onglets.hpp"

namespace sorvenia {

class Onglets {
public:
    explicit Onglets(Services services);
    ~Onglets();
    Onglets(const Onglets&) = delete;
    Onglets& operator=(const Onglets&) = delete;

    // Notices for what shows the tabs (the window, its strip), each after the change.
    sigc::signal<void(const ModificationOnglets&)> change;
    sigc::signal<void(VueWeb&)> vueCreee;    // to place in the page area, hidden, and to hear
    sigc::signal<void(VueWeb&)> vueRetiree;  // out of the page area
    sigc::signal<void(VueWeb&)> vueMontree;  // over the whole area, with the keyboard
    sigc::signal<void(VueWeb&)> vueCachee;
    sigc::signal<void()> studioChange;       // `studioActif` may have changed
    sigc::signal<void(const std::string&)> notice;
    // A notice with a button: its title and what a press on it does.
    sigc::signal<void(const std::string&, const std::string&, std::function<void()>)> noticeAction;
    sigc::signal<void()> etatPages;          // something the internal pages show changed
    sigc::signal<void()> vide;               // the last tab is gone

    const std::vector<std::shared_ptr<Onglet>>& onglets() const { return onglets_; }
    Onglet* actif() const { return actif_.get(); }
    std::optional<std::size_t> index(const Onglet& onglet) const;
    Reglages& reglages() const { return services_.reglages; }
    Horloge& horloge() const { return services_.horloge; }

    // Tab operations.
    Onglet& ouvrir(std::optional<std::string> adresse, std::optional<std::size_t> position = {},
                   VueWeb* apparentee = nullptr);
    void activer(Onglet& onglet);
    // Tabs for `adresses` at `position` (past the end: the last), not loaded: they load one
    // per turn of the loop from the next one on. A launch with several addresses opens the
    // shown one first and the others so, so that the shown page's process is not kept waiting
    // behind the launches of the others' processes.
    void ouvrirEnAttente(const std::vector<std::string>& adresses, std::size_t position);
    bool chargementsEnAttente() const { return !aCharger_.empty(); }
    void fermer(Onglet& onglet);
    // The user closes the tab: its page may ask first whether to leave (departs.cpp).
    void demanderFermeture(Onglet& onglet);
    void decaler(int pas);
    // Moves a tab to position `vers` (past the end: the last), its state untouched.
    void deplacer(Onglet& onglet, std::size_t vers);
    void ongletSuivant() { decaler(1); }
    void ongletPrecedent() { decaler(-1); }
    // The tab at `rang` counted from 1 (none past the end); 9 is always the last one.
    void ongletNumero(std::size_t rang);
    void nouvelOnglet() { ouvrir(accueil); }
    void fermerOnglet();
    void retour();
    void avance();
    void recharger();
    // Again from the network, even while it loads: what a stale page is reloaded for.
    void rechargerSansCache();
    // The shown tab goes to the home page, its back button leading where it was.
    void allerAccueil();
    void naviguer(VueWeb& vue, const std::string& adresse);
    bool possede(const VueWeb& vue) const { return onglet(vue) != nullptr; }
    Onglet* onglet(const VueWeb& vue) const;
    void ouvrirParametres() { ouvrirInterne(pageParametres); }
    void ouvrirHistorique() { ouvrirInterne(pageHistorique); }
    void ouvrirInterne(const std::string& adresse);

    // Links the user opened elsewhere (liens.cpp). A new tab after `ouvreur` and after the
    // tabs opened from it since the user last went elsewhere (another tab shown, or `ouvreur`
    // navigated); in front, or left behind with its page loading.
    Onglet& ouvrirLien(Onglet& ouvreur, const std::string& adresse, bool devant);
    // A link asked for in a new window: the window's list opens it.
    sigc::signal<void(const std::string&)> fenetreDemandee;

    // Unloading and studio mode.
    void decharger(Onglet& onglet);
    void entretien();
    void demarrerEntretien();  // every 5 seconds from now on
    void arreterEntretien();
    bool studioActif() const;
    const std::optional<std::string>& dawOuvert() const { return dawOuvert_; }
    std::int64_t tour() const { return tour_; }
    void montrerStudio();

    // Session.
    void sauverSession();
    // Unloaded tabs from the saved session, the saved active one shown; false when there was
    // nothing usable (nothing is then changed).
    bool restaurerSession();

    // Closed tabs coming back (rouvrir.cpp). A tab is taken as it stands, with the engine's
    // back/forward state of a web page; an internal page as its address only.
    std::optional<OngletFerme> instantane(const Onglet& onglet) const;
    FenetreFermee instantaneFenetre() const;
    // At `position` (past the end, or none: the last), shown, its view restored from the
    // state when there is one.
    Onglet& rouvrir(OngletFerme ferme, std::optional<std::size_t> position = {});
    // Every tab of a closed window, unloaded but its active one, which is shown.
    void remplir(FenetreFermee fenetre);
    // What closed tabs name their window by.
    std::weak_ptr<const void> jeton() const { return jeton_; }

    // The desktop's print dialog for the active tab's page.
    void imprimer();

    // Drops every view (the window is closing); views are freed on the next turn.
    void libererVues();
    // Frees the dropped views now. Never call it from a view's own notice.
    void viderCorbeille();

    // The zoom of each tab, at its site's level.
    ZoomOnglets& zoom() { return zoom_; }
    const ZoomOnglets& zoom() const { return zoom_; }

    // The tabs in one line: index, "*" for the active one, "u" for unloaded ("0 1* 2u").
    std::string decrire() const;

private:
    void creer(Onglet& onglet, VueWeb* apparentee);
    // The view of a tab of the same site whose web process the tab's new one should run in,
    // when memory is short (partage_processus.hpp); none: a process of its own.
    VueWeb* processusAPartager(const Onglet& onglet) const;
    void observer(const std::shared_ptr<Onglet>& onglet);
    // Tells that `aspect` of the tab changed, if it is still one of ours.
    void signaler(const Onglet& onglet, ModificationOnglets::Aspect aspect);
    void enregistrerVisite(const std::shared_ptr<Onglet>& onglet);
    // An unloaded tab brought back shows the icon the engine keeps for its page, until a view
    // gives one.
    void demanderIcone(const std::shared_ptr<Onglet>& onglet);
    void oublierVue(Onglet& onglet);
    std::shared_ptr<Onglet> partage(const Onglet& onglet) const;
    void suivreLiens(const std::shared_ptr<Onglet>& onglet);
    void finirSuite() { ouvreur_.reset(), dernierOuvert_.reset(); }
    // Loads a tab's new view: its reopened state, else its address, else the home page.
    void chargerVue(Onglet& onglet);
    // The page's own print requests, bounded (impressions.cpp).
    void suivreImpressions(const std::shared_ptr<Onglet>& onglet);

    Services services_;
    std::vector<std::shared_ptr<Onglet>> onglets_;
    std::shared_ptr<Onglet> actif_;
    std::unique_ptr<Minuterie> minuteur_;
    std::int64_t tour_ = 0;
    std::optional<std::string> dawOuvert_;
    // Views dropped while their own notice may still be running: freed on the next turn.
    std::vector<std::unique_ptr<VueWeb>> corbeille_;
    std::unique_ptr<Minuterie> vidage_;
    std::vector<std::weak_ptr<Onglet>> aCharger_;  // opened by ouvrirEnAttente, not loaded yet
    std::unique_ptr<Minuterie> chargement_;
    void chargerSuivant();
    SuiviTelechargements telechargements_{services_, notice, noticeAction};
    Dechargeur dechargeur_{*this};
    SessionOnglets session_{services_.reglages};
    // The run of tabs opened from one tab's links: the next one goes after the last.
    std::weak_ptr<Onglet> ouvreur_;
    std::weak_ptr<Onglet> dernierOuvert_;
    std::shared_ptr<const int> jeton_ = std::make_shared<const int>(0);
    ZoomOnglets zoom_{services_.zoom, onglets_};
    Vivant vivant_;  // what the pages' late answers hold
};

}  // namespace sorvenia
