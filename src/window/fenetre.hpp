#pragma once
// One browser window: its tabs (the `Onglets` model, which this window and its strip
// observe), the tab strip, the toolbar with the address field, the page area and the notice
// bubble. Tab operations are the model's: `fenetre.onglets().ouvrir(…)`.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/applicationwindow.h>
#include <gtkmm/button.h>
#include <nlohmann/json.hpp>

#include "account/synchronisation.hpp"
#include "engine/logique/destinataire_pont.hpp"
#include "history/repli_http.hpp"
#include "interfaces/vivant.hpp"
#include "views/bandeau.hpp"
#include "views/anneau_telechargements.hpp"
#include "views/bulle.hpp"
#include "views/champ.hpp"
#include "views/suggestions.hpp"
#include "window/barre_adresse.hpp"
#include "window/barre_recherche.hpp"
#include "window/boutons_fenetre.hpp"
#include "window/demandes_permission.hpp"
#include "window/dialogues.hpp"
#include "window/panneau_site.hpp"
#include "window/fenetres.hpp"
#include "window/logique/commandes_pages.hpp"
#include "window/logique/onglets.hpp"
#include "window/panneau_telechargements.hpp"
#include "window/plan.hpp"

namespace sorvenia {

struct DemandeurVpn;

class Fenetre : public Gtk::ApplicationWindow, public DestinatairePont, public ContextePage {
public:
    // The internal pages.
    static inline const std::string& accueil = sorvenia::accueil;
    static inline const std::string& pageParametres = sorvenia::pageParametres;
    static inline const std::string& pageHistorique = sorvenia::pageHistorique;
    static bool estInterne(const std::string& adresse) { return sorvenia::estInterne(adresse); }

    ~Fenetre() override;

    // The tabs and every operation on them (also the menu's and the toolbar's commands).
    Onglets& onglets() { return onglets_; }
    const Onglets& onglets() const { return onglets_; }
    // The hosts that answer only over HTTP, which typed text is resolved with.
    RepliHttp& repliHttp() const { return *services_.repli; }
    // What the user typed, as the address to open now (see `resoudreSaisie`).
    std::string resoudre(const std::string& texte) const;

    // The address field takes the keyboard, its whole text selected.
    void allerBarreAdresse();
    // The menu's editing commands: on the address field while it has the keyboard, else on
    // the page.
    void editer(Edition edition);

    // The find bar under the toolbar (Ctrl+F), one state per tab.
    BarreRecherche& recherche() { return recherche_; }

    // Layout and refresh.
    void disposer();
    // The toolbar, the address field and the title follow the active tab.
    void afficher();
    void toutRedessiner();
    // The accent colours of the settings, to the style and the views (not redrawn).
    void teindre();

    // The page bridge.
    bool possede(const VueWeb& vue) const override { return onglets_.possede(vue); }
    void ouvrirTexte(VueWeb& vue, const std::string& texte) override;
    void commande(VueWeb& vue, const nlohmann::json& message) override;

    // The internal pages' commands are the application's (`CommandesPages`); this window is
    // where their answers go (etat_fenetre.cpp), and it keeps the toolbar's star
    // (favoris_fenetre.cpp).
    nlohmann::json etat() const;
    void repondre(VueWeb& vue, const nlohmann::json& message) override;
    void montrer(const std::string& notice) override { bulle_.montrer(notice); }
    EtatFenetre etatFenetre() const override;
    void envoyerEtatAuxPagesInternes() override;
    DemandeurVpn demandeurVpn() override;
    Vivant::Temoin temoin() const override { return vivant_.temoin(); }
    void basculerFavori();
    void majEtoile();

    // The VPN as this window shows it (vpn_fenetre.cpp): the toolbar button's action, and its
    // redrawing with the pages' snapshot.
    void basculerVpn();
    void majVpn();

    // The zoom of the active tab's site, one step or back to 100 % (zoom_fenetre.cpp).
    void zoomer(SensZoom sens);
    // The site panel under the address field, for the active tab's page; nothing for the
    // browser's own pages (panneau_site_fenetre.cpp).
    void ouvrirPanneauSite();
    PanneauSite& panneauSite() { return panneau_; }
    // What the site keeps (cookies, storage, caches) goes; a bubble line says so.
    void effacerSite(const std::string& hote);

    // The downloads button and its panel (telechargements_fenetre.cpp): the button shows once
    // the application's list holds a download, its ring follows those running.
    void ouvrirTelechargements();
    AnneauTelechargements& anneauTelechargements() { return *anneau_; }
    PanneauTelechargements* panneauTelechargements() { return telechargements_.get(); }
    // Asks over the shown tab whether to go on and cancel the downloads running (`texte`);
    // false when there is no tab to ask over.
    bool confirmerTelechargements(const std::string& entete, const std::string& texte, const std::string& confirmer,
                                  std::function<void()> alors);

    // What tests look at.
    Bandeau& bandeau() { return bandeau_; }
    BoutonsFenetre& boutonsFenetre() { return boutonsFenetre_; }
    Bulle& bulle() { return bulle_; }
    Champ& champ() { return champ_; }
    Suggestions& suggestions() { return suggestions_; }
    Plan& zone() { return zone_; }
    Gtk::Button* bouton(const std::string& cle) const;
    Dialogues& dialogues() { return dialogues_; }
    DemandesPermission& permissions() { return permissions_; }
    bool fermee() const { return fermee_; }

    // The closing sequence: session saved, timer stopped, views released, out of the list.
    void fermerFenetre();
    // Closing asked by the user or the desktop: pages that would lose typed text get one
    // question for them all first (departs_fenetre.cpp).
    void demanderFermetureFenetre();
    // Shows the first of `retenants` that is a tab of this window and asks over it whether to
    // go on (`entete`, the button `confirmer`); `alors` when confirmed. False when none of
    // them is here.
    // `ajout` follows the question's text (the downloads that quitting would cancel).
    bool confirmerDepart(const std::vector<std::weak_ptr<Onglet>>& retenants, const std::string& entete,
                         const std::string& confirmer, std::function<void()> alors, const std::string& ajout = {});

private:
    friend class Fenetres;
    friend class BarreAdresse;
    // With addresses, one tab for each (the last shown); without, the saved session or the
    // home page; with `remplir`, what it opens (a closed window coming back). Made by `Fenetres::creer`, which owns it until it closes.
    Fenetre(Fenetres& liste, const std::vector<std::string>& adresses, const Services& services,
            std::function<void(Onglets&)> remplir = {});

    // What the window does on the model's notices.
    void observerOnglets();
    void placerVue(VueWeb& vue);
    void retirerVue(VueWeb& vue);
    void montrerVue(VueWeb& vue);
    void cacherVue(VueWeb& vue);
    void ongletChange(const ModificationOnglets& modification);
    void majStudio();
    void observerCommandes();
    void accentChange();
    void observerSynchro();
    void synchroChange(const Synchronisation::Changement& changement);

    // The page's context menu (menu_contextuel_fenetre.cpp).
    void suivreMenuContextuel(VueWeb& vue);
    void choixContextuel(VueWeb& vue, ActionNavigateur action, const CibleContextuelle& cible);

    // Zoom (zoom_fenetre.cpp): the badge follows the active tab's site; Ctrl+wheel on each view.
    void observerZoom();
    void majZoom();
    void ecouterMolette(VueWeb& vue);

    void construireBarre();
    void construireTelechargements();
    void majTelechargements(std::uint64_t id);
    void construireRecherche();
    bool champEnEdition();
    void teinter(Gtk::Button& bouton, const char* teinte);
    void liberer();
    std::vector<TuileOnglet> tuiles() const;

    Fenetres& liste_;
    RepliHttp repliPropre_;  // when the services bring none
    Services services_;
    Plan racine_;
    Plan zone_;
    Bandeau bandeau_;
    BoutonsFenetre boutonsFenetre_;
    Plan barre_;
    Champ champ_;
    Bulle bulle_{services_.horloge};
    Suggestions suggestions_;
    PanneauSite panneau_;  // points at the field: goes before it
    std::map<std::string, std::unique_ptr<Gtk::Button>> boutons_;
    Dialogues dialogues_{*this, zone_, services_.horloge};
    DemandesPermission permissions_{zone_, services_.permissions};
    BarreAdresse adresse_{*this, champ_, suggestions_, racine_, services_.horloge, services_.historique,
                          services_.fabrique};
    BarreRecherche recherche_;
    AnneauTelechargements* anneau_ = nullptr;  // the button's child, which owns it
    std::unique_ptr<PanneauTelechargements> telechargements_;  // before the buttons go: it hangs off one
    Onglets onglets_;  // its views are released by the destructor, before the widgets go
    bool fermee_ = false;
    bool sondage_ = false;  // its pages are being asked whether it may close
    // Work that comes back later (a data store, an update check, a worker thread, the VPN's
    // answer) runs through `vivant_.garder(…)`: it ends as the window closes.
    Vivant vivant_;
};

}  // namespace sorvenia
