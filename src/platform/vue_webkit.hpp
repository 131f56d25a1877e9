#pragma once
// The web view on WebKitGTK. Each view has its own user-content manager (the engine keeps
// them all identical), so a script message names the view that sent it. Nothing here
// includes WebKit: the engine layer sees only the types' names.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/gobjet.hpp"
#include "interfaces/vivant.hpp"
#include "interfaces/vue_web.hpp"
#include "platform/liens_webkit.hpp"
#include "platform/impression_webkit.hpp"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitContextMenuItem WebKitContextMenuItem;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _GTlsCertificate GTlsCertificate;

namespace sorvenia {

class RepliHttp;

class VueWebkit final : public VueWeb {
public:
    // Takes both handles; connects every page event of the view.
    VueWebkit(GObjet<WebKitWebView> vue, GObjet<WebKitUserContentManager> contenu);
    ~VueWebkit() override;
    VueWebkit(const VueWebkit&) = delete;
    VueWebkit& operator=(const VueWebkit&) = delete;

    void charger(const std::string& adresse) override;
    void retour() override;
    void avance() override;
    void recharger() override;
    void rechargerSansCache() override;
    void arreter() override;
    void expirer() override;
    // Races `delaiEvaluation`: a page that never answers gets `fin(nothing)` when it runs out.
    void evaluer(const std::string& script, std::function<void(std::optional<std::string>)> fin = {}) override;
    void editer(Edition edition) override;
    void poserZoom(double niveau) override;
    void lancerTelechargement(const std::string& adresse) override;
    double zoom() const override;
    // Through the engine's find controller; the selection is read in a script world of its own.
    void chercher(const std::string& texte) override;
    void chercherSuivant() override;
    void chercherPrecedent() override;
    void finirRecherche() override;
    void lireSelection(std::function<void(std::optional<std::string>)> fin) override;
    bool joueDuSon() const override;
    bool capture() const override;
    // Asked in the typed-text script world, racing `delai` instead of `delaiEvaluation`.
    void texteSaisi(std::chrono::milliseconds delai, std::function<void(std::optional<bool>)> fin) override;

    // The engine's session state, serialized; restored into a view that has loaded nothing.
    std::optional<std::string> etatSession() const override;
    bool reprendreEtat(const std::string& etat) override;
    bool imprimer() override;
    // Through the engine's close request, which runs the page's "beforeunload" handler
    // (depart_webkit.cpp). Skipped when the user never pressed or typed on the page shown:
    // the engine lets such a page go without asking.
    void demanderDepart(std::function<void(bool partir)> fin) override;
    void sonderDepart(std::function<void(bool retient)> fin) override;
    // How long a page may take to answer a close request before it is taken as letting go.
    void delaiDepart(std::chrono::milliseconds delai) { delaiDepart_ = delai; }
    // The print choices every view of the engine starts from.
    void partagerImpression(std::shared_ptr<ReglagesImpression> reglages) { impression_ = std::move(reglages); }

    Securite securite() const override;
    std::string titre() const override;
    std::optional<std::string> adresse() const override;
    bool enChargement() const override;
    bool peutReculer() const override;
    bool peutAvancer() const override;
    Gtk::Widget* widget() override;

    WebKitWebView* webkit() const { return vue_.get(); }
    WebKitUserContentManager* contenu() const { return contenu_.get(); }
    // The user's last press on this view if it came within `delai`: what a download starting
    // now may be the answer to. The engine's own gesture flag does not reach downloads.
    std::optional<std::uint64_t> gesteRecent(std::chrono::milliseconds delai) const;

    // Messages posted to the script-message handler `nom` (registered in the private world
    // `monde`) of this view's content manager: the body when it is a string.
    void ecouterMessages(const char* nom, const char* monde, std::function<void(std::optional<std::string>)> rappel);
    // Kept until the view goes, released before the web view itself.
    void garder(std::shared_ptr<void> jeton) { jetons_.push_back(std::move(jeton)); }

    void delaiEvaluation(std::chrono::milliseconds delai) { delaiEvaluation_ = delai; }

    // A view made from another one (a pop-up, a tab of its site) runs in that view's web process.
    void partagerProcessus(const VueWebkit& parent) { processus_ = parent.processus_; }
    ProcessusVue processus() const override;

    // Addresses of `schema` open only when the browser itself asks (`charger`, history,
    // reload) or when the page asking is itself one of them; empty: no such scheme.
    void schemaInterne(std::string schema) { schemaInterne_ = std::move(schema); }
    // Which typed addresses may fall back to HTTP, and where the hosts that needed it are kept;
    // none: no load falls back.
    void repliHttp(std::shared_ptr<RepliHttp> repli) { hotesHttp_ = std::move(repli); }

    // `horsEcran` while the view is not realized, `aLEcran` while it is.
    void reglagesSelonAffichage(WebKitSettings* horsEcran, WebKitSettings* aLEcran);

    // --- Context menu and developer tools ---
    void basculerInspecteur() override;
    bool inspecteurOuvert() const override;
    std::optional<CertificatServeur> certificat() const override;
    // The engine's favicon, reduced on a worker as it comes; none until then.
    IconeSite icone() const override { return icone_; }
    // The same two, without developer tools, for while the page is one of ours.
    void reglagesInternes(WebKitSettings* horsEcran, WebKitSettings* aLEcran);
    // The items of the last context menu made, as the engine shows them, and how many menus
    // were made so far (the engine empties its menu once shown).
    const std::vector<GObjet<WebKitContextMenuItem>>& dernierMenu() const { return dernierMenu_; }
    int menus() const { return menus_; }

private:
    struct Rappels;

    // `monde`: a script world's name, or null for the page's own.
    void evaluerDans(const std::string& script, const char* monde, std::chrono::milliseconds delai,
                     std::function<void(std::optional<std::string>)> fin);

    bool interne(const char* adresse) const;
    // The engine's favicon changed: reduced, then told; a newer one supersedes it.
    void majIcone();
    // The settings for the page now shown (internal or not) and whether the view is realized.
    void appliquerReglages(bool aLEcran);
    // The browser itself is about to load `adresse` (when internal): its navigation passes.
    void annoncer(const char* adresse);
    // Whether the navigation to the internal address `cible` may go on; uses up the announce.
    bool admettre(const char* cible, bool redirection);
    // Sends the close request for the waiting `demanderDepart` and `sonderDepart` calls.
    void demanderFermeture();
    // Bounds the wait for the engine's answer to it.
    void attendreDepart();
    // Answers every waiting call: the page lets go, or holds the user back.
    void finirDepart(bool retient);
    // The page's leave-page question, during a close request or a navigation.
    void questionDepartDe(WebKitScriptDialog* dialogue);
    // Our page for a failed load of `adresse`, shown over that address: a web page of no
    // origin, never internal, never given the bridge.
    void montrerErreur(const std::string& adresse, const std::string& html);
    // A failed main-frame load: our page, or the same address over HTTP when it was typed
    // without a scheme and the server does not speak HTTPS. False: nothing to show.
    bool echouer(const std::string& adresse, const GError* erreur);
    // The web process ended under the page at `adresse`: our page in its place ("Cette page
    // a planté"), or one of our internal pages loaded again.
    void plantee(const std::string& adresse);
    // Whether this failed load is the VPN relay's: our VPN page then takes the site's place.
    bool echecDuRelais(const std::string& adresse, const GError* erreur) const;
    // A press on one of the certificate or VPN page's own links ("sorvenia-erreur:...").
    void agir(const char* cible, bool geste);

    GObjet<WebKitWebView> vue_;
    GObjet<WebKitUserContentManager> contenu_;
    std::vector<ConnexionG> connexions_;
    GObjet<WebKitSettings> horsEcran_;
    GObjet<WebKitSettings> aLEcran_;
    std::function<void(std::optional<std::string>)> messages_;
    std::chrono::milliseconds delaiEvaluation_{10000};
    std::string schemaInterne_;
    std::optional<std::string> annonce_;  // internal address the browser asked for, not yet decided
    Gtk::Widget* widget_ = nullptr;  // gtkmm's wrapper, made on first use, owned by the widget
    // Set while the page has let an evaluation run out without answering since.
    std::shared_ptr<bool> muette_ = std::make_shared<bool>(false);
    // Shared by the views of one web process: the last one to go ends the process. A process
    // that ended leaves each of its views to a process of its own when it loads again.
    std::shared_ptr<int> processus_ = std::make_shared<int>(0);
    bool echec_ = false;        // the main-frame load under way failed
    bool pageDErreur_ = false;  // the load under way shows an error page
    std::optional<std::string> adresseEchouee_;  // the last failed load's, until the next load
    bool montreErreur_ = false;  // the page shown is our page for a failed load
    bool engage_ = false;        // the main frame got its response: its TLS state is the page's
    // A page was committed in the current web process. Until then a view takes no other: the
    // engine left views made from one whose first navigation was still pending without a page.
    bool pageEngagee_ = false;
    bool relanceeApresPlantage_ = false;  // an internal page loaded again after a crash, not yet shown
    bool redessinerApresPlantage_ = false;  // the load under way is the first after a crash
    int redirections_ = 0;       // of the load under way
    std::uint64_t chargements_ = 0;  // main-frame loads started so far
    std::shared_ptr<RepliHttp> hotesHttp_;
    // The address made from text typed without a scheme, while it is tried over HTTPS.
    std::optional<std::string> repli_;
    // The HTTP load that replaced it, and its host: remembered once it gets a response.
    std::optional<std::pair<std::string, std::string>> repliHttp_;
    // A main-frame navigation to a port the engine refuses (it then shows an empty page).
    std::optional<std::string> portRefuse_;
    // The certificate page shown: what "Continuer" on it lets through, and the token its links
    // carry; dropped as soon as anything else loads.
    struct Certificat {
        std::string adresse;
        std::string hote;
        std::string jeton;
        GObjet<GTlsCertificate> certificat;
        bool continuer = false;
    };
    std::optional<Certificat> certificat_;
    // The VPN page shown for a load the relay failed: its address and the token of its
    // "Désactiver le VPN"; dropped as soon as anything else loads.
    struct PageVpn {
        std::string adresse;
        std::string jeton;
    };
    std::optional<PageVpn> pageVpn_;
    std::uint64_t geste_ = 0;  // the user's last press on this view; 0 before any
    gint64 gesteA_ = 0;        // when, in monotonic microseconds
    PressionBouton pression_;          // the user's last mouse press on this view
    std::uint64_t lienServi_ = 0;      // the press that last opened a link elsewhere
    std::shared_ptr<ReglagesImpression> impression_ = std::make_shared<ReglagesImpression>();
    GObjet<WebKitSettings> internesHorsEcran_;
    GObjet<WebKitSettings> internesALEcran_;
    std::string selection_;  // sent by the page's menu script for the right click under way
    std::vector<GObjet<WebKitContextMenuItem>> dernierMenu_;
    int menus_ = 0;
    std::vector<std::function<void(bool)>> departs_;   // `demanderDepart` calls waiting
    std::vector<std::function<void(bool)>> sondages_;  // `sonderDepart` calls waiting
    guint minuterieDepart_ = 0;
    bool fermetureEnvoyee_ = false;  // our close request is with the engine
    bool questionOuverte_ = false;   // the page's leave-page question is with the user
    std::chrono::milliseconds delaiDepart_{1500};
    bool interaction_ = false;  // the user pressed or typed on the page shown since it came
    IconeSite icone_;
    std::uint64_t icones_ = 0;  // favicons the engine gave so far
    Vivant vivant_;  // what the menu's items hold
    std::vector<std::shared_ptr<void>> jetons_;  // last: released first
};

}  // namespace sorvenia
