#pragma once
// The web view as the browser sees it: only the operations and notices that the windows,
// the engine and the account code use. The real one wraps WebKitGTK (vue_webkit); tests use
// a fake. This header stays free of GTK and WebKit so that the tab model can use it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/sigc++.h>

#include "interfaces/genre_permission.hpp"
#include "interfaces/icone_site.hpp"
#include "interfaces/menu_contextuel.hpp"
#include "interfaces/vivant.hpp"

namespace Gtk { class Widget; }

namespace sorvenia {

// What a page's file input allows.
struct DemandeFichiers {
    bool plusieurs = false;  // several files
    bool dossiers = false;   // folders may be chosen (never set by the web engine, which cannot tell)
};

// A site's (or a proxy's) request for a user name and password, HTTP authentication.
struct DemandeIdentification {
    std::string hote;     // host[:port], as the request names it
    std::string royaume;  // the realm the server gives, its own words
    bool proxy = false;   // asked by a proxy on the way, not the site
    bool nouvelEssai = false;  // the last ones given were refused
    bool chiffre = false;      // the connection is encrypted (https)
};
struct Identifiants {
    std::string utilisateur;
    std::string motDePasse;
};

// A server's certificate as the site panel shows it: the names as the certificate gives them
// (distinguished names, "CN=…,O=…"), its validity in seconds since 1970.
struct CertificatServeur {
    std::string titulaire;
    std::string emetteur;
    std::int64_t debut = 0;
    std::int64_t fin = 0;
};

// The menu's editing commands, applied to what has the keyboard focus inside the page.
enum class Edition { annuler, retablir, couper, copier, coller, toutSelectionner };

class VueWeb;

// A view's web process as a new view of the same site would find it: how many views it runs,
// and whether it takes one more (a page is in it already, it answers, and the page shown is
// the site's, not one the browser put in place of a failed load or of a process that ended).
struct ProcessusVue {
    int vues = 1;
    bool accueillant = true;
};

// How far the page shown can be trusted, as the address field marks it: a secure connection
// with a certificate the engine accepted; plain HTTP or a certificate the user let through;
// nothing to say (the browser's own pages, the pages of failed loads, files, a load under way).
enum class Securite { aucune, sure, nonSure };

// Where the user asked a link to open, other than in its own page: middle click or Ctrl+click
// (a tab behind the current one), Ctrl+Shift+click (a tab in front), Shift+click (a window).
enum class DispositionLien { ongletFond, ongletPremierPlan, fenetre };

// A page's request for a new window, as the engine hands it over.
struct DemandeFenetre {
    // The user's input the request answers, when the engine counts it as the user's: the id of
    // the last key, mouse button or touch press on the view (ids grow with each press, across
    // all views; 0 before any). None when the page asks on its own.
    std::optional<std::uint64_t> geste;
};

// A download the engine started from one of our views. Owned by the platform; the browser
// answers through these two calls and listens to the notices.
class Telechargement {
public:
    virtual ~Telechargement() = default;
    using Reponse = std::function<void(std::optional<std::string> chemin)>;
    // The user's press that started it, as `DemandeFenetre::geste`, when the press is recent;
    // none when the page started it on its own.
    std::optional<std::uint64_t> geste;
    // Asked once with the name the engine suggests; answer once, now or later (the download
    // waits), with an absolute path, or nothing to refuse (which cancels the download). An
    // answer after the download has gone is ignored.
    std::function<void(const std::string& nomSuggere, Reponse repondre)> destination;
    sigc::signal<void()> fini;
    sigc::signal<void()> echoue;

    // What it fetches; empty when the engine does not say.
    std::string adresse;
    // Asked by the browser itself on the user's click elsewhere than in the page (a retry).
    bool parLeNavigateur = false;
    // Why it failed, once `echoue` was sent.
    enum class Echec { annule, reseau, fichier, autre };
    Echec echec = Echec::autre;
    // Bytes received so far, and the size the server announced (none when it did not).
    virtual std::uint64_t recus() const { return 0; }
    virtual std::optional<std::uint64_t> total() const { return std::nullopt; }
    // Stops it while it runs (it then fails as cancelled); nothing once it has ended.
    virtual void annuler() {}
    sigc::signal<void()> progression;  // more bytes came, as often as the engine says
    // Lets what keeps it weakly (the downloads panel's "Annuler") know whether it is there.
    Vivant vivant;
};

class VueWeb {
public:
    virtual ~VueWeb() = default;

    // Loads an absolute address with the default cache policy. The engine never gives up
    // waiting for a response: a tab's `GardeChargement` does, after 60 s, through `expirer`.
    // An address that does not parse as a URL is silently not loaded.
    virtual void charger(const std::string& adresse) = 0;
    virtual void retour() = 0;
    virtual void avance() = 0;
    virtual void recharger() = 0;
    // Again from the network, whatever the cache holds for the page and what it loads.
    virtual void rechargerSansCache() { recharger(); }
    virtual void arreter() = 0;
    // Gives up the main-frame load under way as failed for want of a response: the page shows
    // the browser's error page for the address that was being loaded.
    virtual void expirer() = 0;
    // Runs a script in the main frame. `fin`, when given, is called exactly once with the
    // result as JSON text, or nothing on error or timeout.
    virtual void evaluer(const std::string& script,
                         std::function<void(std::optional<std::string>)> fin = {}) = 0;

    // The menu's editing commands, chosen in the menu or pressed as a shortcut the page left
    // unhandled, reach the page through this. Views that cannot edit ignore it.
    virtual void editer(Edition) {}

    // Downloads `adresse` as if the user asked it here: it comes through `telechargement`
    // with `parLeNavigateur` set. Views that cannot download ignore it.
    virtual void lancerTelechargement(const std::string& /*adresse*/) {}

    // The page's zoom level (1 = 100 %); the engine keeps it across the view's pages. Views
    // that cannot zoom ignore it.
    virtual void poserZoom(double /*niveau*/) {}
    virtual double zoom() const { return 1.0; }
    // Find in page, case-insensitive and wrapping around. `chercher` highlights every match of
    // `texte`, selects the first one in the page and scrolls it into view, and tells
    // `correspondances` how many there are; the steps move the selection to the next or
    // previous match, in the page's order; `finirRecherche` takes the highlights away. Views
    // that cannot search never answer.
    static constexpr unsigned kMaxCorrespondances = 1000;
    virtual void chercher(const std::string& /*texte*/) {}
    virtual void chercherSuivant() {}
    virtual void chercherPrecedent() {}
    virtual void finirRecherche() {}
    // The text the user selected in the page, as the page shows it; `fin` is called exactly
    // once, with nothing when the view cannot tell.
    virtual void lireSelection(std::function<void(std::optional<std::string>)> fin) { fin(std::nullopt); }
    // The count of the last `chercher`: more than `kMaxCorrespondances` when the engine gave up.
    sigc::signal<void(unsigned nombre)> correspondances;

    // Views that cannot tell run alone in a process that takes another.
    virtual ProcessusVue processus() const { return {}; }

    // What dropping the view would take from the user. Views that cannot tell say nothing.
    virtual bool joueDuSon() const { return false; }
    virtual bool capture() const { return false; }  // camera, microphone or screen in use
    // Asks the page whether it holds text the user typed and did not send. `fin` is called
    // exactly once: with the answer, or nothing when the page did not answer within `delai`.
    virtual void texteSaisi(std::chrono::milliseconds /*delai*/, std::function<void(std::optional<bool>)> fin) {
        fin(false);
    }

    // Reopening and printing; views that cannot keep the defaults.
    // The back/forward list and its current page as the engine saves them, opaque; none when
    // the view cannot tell.
    virtual std::optional<std::string> etatSession() const { return std::nullopt; }
    // Shows the current page of a saved state, with its back/forward list, in place of a
    // first load; false when it cannot (the caller then loads the address).
    virtual bool reprendreEtat(const std::string& /*etat*/) { return false; }
    // Opens the desktop's print dialog for the page, over the view's window; false when it
    // could not (one is open already). The real engine may turn the main loop until it is
    // answered: the view may be gone when this returns.
    virtual bool imprimer() { return false; }

    // Leaving the page as closing its tab does. `demanderDepart` puts the page's leave-page
    // question to the user when it has one (`questionDepart`); `fin` is called exactly once,
    // with false only when the user chose to stay. `sonderDepart` asks without the user: true
    // when the page would hold the user back (it is then left as it was). A page that does not
    // answer soon, stuck in a script, is taken as letting go. Views that cannot tell let go.
    virtual void demanderDepart(std::function<void(bool partir)> fin) { fin(true); }
    virtual void sonderDepart(std::function<void(bool retient)> fin) { fin(false); }
    // The page now shown; views that cannot tell say nothing. `securiteChange` tells when it
    // may have changed.
    virtual Securite securite() const { return Securite::aucune; }
    sigc::signal<void()> securiteChange;

    virtual std::string titre() const = 0;                 // "" when the page has none
    virtual std::optional<std::string> adresse() const = 0; // absolute; none before any load
    virtual bool enChargement() const = 0;
    virtual bool peutReculer() const = 0;
    virtual bool peutAvancer() const = 0;

    // The widget to place in the window; null for views that are never shown.
    virtual Gtk::Widget* widget() = 0;

    // Notices, each after its property changed.
    sigc::signal<void()> titreChange;
    sigc::signal<void()> adresseChange;
    sigc::signal<void()> chargementChange;
    sigc::signal<void()> reculChange;

    // Page events.
    sigc::signal<void()> chargementDemarre;  // a main-frame load started; no response yet
    sigc::signal<void()> chargementEngage;   // the main frame got its response
    sigc::signal<void()> chargementFini;     // the main-frame load ended, loaded or failed
    // Just before `chargementFini`, when the main-frame load ended without any error (not
    // refused, stopped, turned into a download, nor replaced by an error page): a visit. A
    // failed load shows the browser's own page over its address, never an internal one, and
    // that page is no visit either.
    sigc::signal<void()> chargementReussi;
    // A page asks for a new window; the handler returns the view that will show it (made
    // with `FabriqueVues::creer(this)`), or null to refuse.
    std::function<VueWeb*(const DemandeFenetre&)> nouvelleFenetre;
    sigc::signal<void()> fermeture;  // the page closed itself
    // The user's own click asked for a link (http, https or file) elsewhere than in this
    // view, which did not follow it.
    sigc::signal<void(const std::string& adresse, DispositionLien)> lienAilleurs;
    // The user's own press on "Désactiver le VPN" on the page the view showed for a load the
    // VPN's relay failed; the view then loads that address again.
    sigc::signal<void()> desactivationVpn;
    // The page asks to be printed (`window.print()`): whether its dialog may open. Unset:
    // refused.
    std::function<bool()> impressionDemandee;
    // Dialogs. The completion must be called exactly once, whatever happens. Chosen files
    // are given as file URLs or absolute paths; none (or an empty list) cancels the choice.
    sigc::signal<void(const std::string& message, std::function<void()> fin)> alerte;
    sigc::signal<void(const std::string& message, std::function<void(bool)> fin)> confirmation;
    sigc::signal<void(DemandeFichiers, std::function<void(std::optional<std::vector<std::string>>)> fin)>
        choixFichiers;
    // A page's `prompt()`: its message and the text it proposes; the answer is the text the
    // user gave, or nothing when cancelled.
    sigc::signal<void(const std::string& message, const std::string& defaut,
                      std::function<void(std::optional<std::string>)> fin)>
        invite;
    // HTTP authentication: the answer once, the identifiants to send (kept by the engine for
    // the run only), or nothing to go on without them, which shows the site's own refusal.
    sigc::signal<void(const DemandeIdentification&, std::function<void(std::optional<Identifiants>)> fin)>
        identification;
    // The page asks before being left (its "beforeunload" handler), as the engine is about to
    // leave it for a close, a reload or another page: true lets it go.
    sigc::signal<void(std::function<void(bool partir)> fin)> questionDepart;
    sigc::signal<void(Telechargement&)> telechargement;  // a download started from this view
    // The page asks to use the camera, the microphone, the position…: what it asked for, all
    // at once. The completion must be called exactly once (true: allowed); until then the
    // page waits. Unheard: refused.
    sigc::signal<void(const std::vector<GenrePermission>& genres, std::function<void(bool)> fin)> permission;
    // The page shows a notification, which the engine lets through only for a site allowed to;
    // whether it reached the desktop. `clic` tells the page the user clicked it (harmless once
    // the page is gone). Unset: not shown.
    std::function<bool(const std::string& titre, const std::string& corps, std::function<void()> clic)> notification;
    // What the page's site would be answered now, without asking (the page reads it with
    // `navigator.permissions.query`): a remembered yes or no, or nothing when it would be
    // asked. Unset: nothing.
    std::function<std::optional<bool>(GenrePermission)> etatPermission;
    // `capture()` may have changed.
    sigc::signal<void()> captureChange;

    // --- The context menu and the developer tools ---
    // Asked on each right click for the items to show; unset: composed without a search item.
    std::function<std::vector<EntreeContextuelle>(const CibleContextuelle&)> menuContextuel;
    // A browser item of the menu that the window carries out (opening, searching) was chosen;
    // the view puts addresses on the clipboard and starts downloads itself.
    sigc::signal<void(ActionNavigateur, const CibleContextuelle&)> choixContextuel;
    // Opens the engine's developer tools on the page, or closes them. Internal pages have none.
    virtual void basculerInspecteur() {}
    virtual bool inspecteurOuvert() const { return false; }

    // --- The site's icon ---
    // The icon the page shown declared (or the site's usual one), once the engine has it;
    // none before, for pages without one, or when the view cannot tell. `iconeChange` tells
    // when it changed.
    virtual IconeSite icone() const { return nullptr; }
    sigc::signal<void()> iconeChange;

    // --- The site panel ---
    // The certificate the page shown came with, over https; none otherwise or when the view
    // cannot tell.
    virtual std::optional<CertificatServeur> certificat() const { return std::nullopt; }
};

// Makes web views. `apparentee` is the view whose page asked for a new window, or a tab of the
// same site when memory is short: the new view is made from it, in its web process, so that
// the engine can load the requested page into it.
class FabriqueVues {
public:
    virtual ~FabriqueVues() = default;
    virtual std::unique_ptr<VueWeb> creer(VueWeb* apparentee = nullptr) = 0;
    // The icon the engine keeps for a visited page (an http or https address), asked without
    // blocking: `fin` is called once, with none when it knows none, or never when the maker is
    // gone first. Makers that keep no icons answer none at once.
    virtual void iconePage(const std::string& /*page*/, std::function<void(IconeSite)> fin) { fin(nullptr); }
};

}  // namespace sorvenia
