#pragma once
// The application: brings the shared services up in order, opens the first window, receives
// the addresses the desktop asks it to open and those given on the command line (also those
// that come before start-up is over), sends the menu's commands to the active window, and
// saves every window's session on quit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/aboutdialog.h>
#include <gtkmm/application.h>

#include "account/synchronisation.hpp"
#include "history/repli_http.hpp"
#include "interfaces/horloge.hpp"
#include "interfaces/memoire_systeme.hpp"
#include "interfaces/vivant.hpp"
#include "interfaces/vue_web.hpp"
#include "vpn/connexion_vpn.hpp"
#include "window/fenetres.hpp"
#include "window/logique/commandes_pages.hpp"
#include "window/logique/onglets_fermes.hpp"
#include "window/logique/paliers_zoom.hpp"
#include "window/logique/partage_processus.hpp"
#include "window/logique/services.hpp"
#include "window/logique/studio.hpp"

namespace Gio { class ApplicationCommandLine; }

namespace sorvenia {

class Fenetre;

class Delegue : public sigc::trackable {
public:
    // What start-up brings up. The application passes the real ones; tests their own.
    struct Lancement {
        // Creates the shared engine (once) and gives the factory of its web views; the engine
        // finds the windows of its pages in this list.
        std::function<FabriqueVues&(Fenetres&)> moteur;
        Reglages& reglages;
        Historique& historique;
        // The user's files served to the pages (the background image).
        std::filesystem::path fichiers;
        Horloge& horloge;
        Applications& applications;
        std::function<void(const std::string&, const std::string&)> visite;
        std::function<std::optional<std::filesystem::path>(const std::string&)> destination;
        // A silent update check.
        std::function<void()> chercherMiseAJour;
        // What the internal pages' commands set off in the engine and the update code.
        ActionsPages pages = {};
        Compte* compte = nullptr;
        Relais* relais = nullptr;
        // Start-up clean-up of what an earlier run staged for an update and never installed.
        std::function<void()> nettoyerMiseAJour = {};
        // At quit, after the sessions are saved: hands a staged update over to the swap.
        std::function<void()> remplacerMiseAJour = {};
        // The zoom level of each site, for every window.
        ZoomSites* zoom = nullptr;
        // The remembered answers to the pages' requests, for every window and the settings page.
        PermissionsSites* permissions = nullptr;
        // Every download, for every window's panel; quitting asks first while some run.
        ListeTelechargements* telechargements = nullptr;
        // Once, when the first window has shown and ended the load of its first page (or home page).
        std::function<void()> premierePageChargee = {};
        // The hosts that answer only over HTTP, which the engine's views share; none: the
        // application keeps its own (then no typed address falls back in the engine).
        RepliHttp* repli = nullptr;
    };

    // Makes the application hand its command line over to this delegate, raw: a second
    // launch's arguments arrive here too, with that launch's working folder.
    Delegue(Glib::RefPtr<Gtk::Application> application, Lancement lancement);
    ~Delegue();

    // The application's own events, public so that tests can play them in order.
    void demarrer();                                     // start-up, up to the menu bar
    void terminerLancement();                            // the first window
    void ouvrirAdresses(const std::vector<std::string>& adresses);  // from the desktop
    void quitter();                                      // shut-down
    // The menu's "Quitter": pages that would lose typed text get one question for them all.
    void demanderQuitter();

    // Operations, each also a menu command. The addresses are resolved as typed text.
    Fenetre& nouvelleFenetre(const std::vector<std::string>& adresses = {});
    void menuNouvelleFenetre();
    void aPropos();
    void nouvelOnglet();
    void fermerOnglet();
    void recharger();
    void barreAdresse();
    void parametres();
    void historique();
    void retour();
    void avance();
    void suivant();
    void precedent();
    // Closed tabs and windows back (Historique), printing (Fichier).
    void rouvrirOnglet();
    void rouvrirFenetre();
    void imprimer();
    // The site panel of the active tab's page.
    void infosSite();
    // The active tab's site, one step up or down, or back to 100 %.
    void zoomer(SensZoom sens);

    // The window menu commands act on: the focused browser window, else the oldest one.
    Fenetre* active() const;
    bool pret() const { return pret_; }
    Fenetres& fenetres() { return fenetres_; }
    ConnexionVpn& vpn() { return vpn_; }
    Synchronisation& synchronisation() { return synchro_; }
    CommandesPages& commandes() { return commandes_; }
    OngletsFermes& fermes() { return fermes_; }

private:
    // A handler given to the application object, which may outlive us: void once we go.
    template <class F>
    auto suivi(F f) {
        return vivant_.garder(std::move(f));
    }
    int ligneDeCommande(const Glib::RefPtr<Gio::ApplicationCommandLine>& ligne);
    // Addresses ready to load: to the launch's first window, the oldest window, or a new one.
    void ouvrirResolues(const std::vector<std::string>& adresses);
    Fenetre& fenetreAvec(const std::vector<std::string>& adresses);
    void construireMenu();
    void installerActions();
    void majListeFenetres();
    void majRouvrir();  // the reopening items greyed while there is nothing to reopen
    void editer(Edition edition);
    void montrer(Fenetre& fenetre);
    Services services();
    RepliHttp& repli() { return lancement_.repli ? *lancement_.repli : repliPropre_; }

    Glib::RefPtr<Gtk::Application> application_;
    Lancement lancement_;
    DetecteurDaw studio_;
    ConnexionVpn vpn_;  // one relay for every window
    Synchronisation synchro_;  // one profile for every window
    CommandesPages commandes_;  // what every window's internal pages ask
    FabriqueVues* fabrique_ = nullptr;
    std::vector<std::string> liensEnAttente_;  // resolved, for the first window
    bool pret_ = false;
    bool sondageQuitter_ = false;  // the pages are being asked whether to quit
    std::unique_ptr<Minuterie> misesAJour_;
    sigc::connection premierePage_;  // to the first window's tabs, cut once heard
    Glib::RefPtr<Gio::Menu> menuFenetres_;
    std::unique_ptr<Gtk::AboutDialog> aPropos_;
    Vivant vivant_;
    OngletsFermes fermes_;  // for every window: a tab may come back after its window
    RepliHttp repliPropre_;  // when the launch gives none
    // Whether new tabs share a web process, for every window; made with the first one.
    std::unique_ptr<MemoireSysteme> memoire_;
    std::unique_ptr<PartageProcessus> partage_;
    // Last: its windows go first, while what their notices reach is still here.
    Fenetres fenetres_;
};

}  // namespace sorvenia
