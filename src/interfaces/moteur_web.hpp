#pragma once
// The web engine as the engine shell drives it: page scripts, the stores of compiled rule
// lists and the lists attached to every view, the pages' appearance, clearing web data, and
// the views themselves. The WebKit one lives in the platform layer; tests fake it.

#include <filesystem>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/vue_web.hpp"

namespace sorvenia {

class RepliHttp;

// How the engine took a rule list handed to its compiler.
enum class IssueCompilation {
    compilee,
    // The engine says the rules themselves are invalid: some rule of the list is at fault.
    refusee,
    // Anything else (the store cannot be written, a full disk, the engine failed): the list
    // may be fine, and compiling it again in pieces would fail the same way.
    echec,
};

// A user script, run at document start in main frames only.
struct ScriptPage {
    std::string source;
    std::string monde;                  // script world; empty: the page's own
    std::vector<std::string> seulement; // URL patterns it is limited to; empty: every page

    bool operator==(const ScriptPage&) const = default;
};

struct ReponseSchema {
    std::string typeMedia;
    std::string contenu;
};

// A compiled rule list, as the engine that compiled it knows it.
class FiltreContenu {
public:
    virtual ~FiltreContenu() = default;
};

// The sites whose notifications the user allowed or blocked, as origins.
struct OriginesNotifications {
    std::vector<std::string> permises;
    std::vector<std::string> refusees;
};

struct ConfigurationMoteurWeb {
    std::filesystem::path donnees;  // cookies, storage: kept across runs
    std::filesystem::path cache;
    std::filesystem::path filtres;  // the compiled rule lists
    std::filesystem::path filtresLivres;  // those compiled from the shipped host list (read only)
    std::string suffixeAgent;       // appended to the engine's user agent
    // The internal scheme and what answers it (nothing: fail the request). Called on the
    // main thread; must not refer to anything that may die before the views.
    std::string schema;
    std::function<std::optional<ReponseSchema>(const std::string& adresse)> repondre;
    // The script-message handler, in its private world, and what receives its messages.
    std::string gestionnaire;
    std::string monde;
    std::function<void(VueWeb&, std::optional<std::string> corps)> message;
    // Asked as each web process starts, so that a page reads its site's answer
    // (`Notification.permission`) before asking. None: every site is still to ask.
    std::function<OriginesNotifications()> notifications;
    // The hosts known this run to answer only over HTTP, and the typed addresses that may fall
    // back to it; none: no load falls back.
    std::shared_ptr<RepliHttp> repliHttp;
};

// A store of compiled rule lists: one folder, lists kept by identifier.
class MagasinFiltres {
public:
    virtual ~MagasinFiltres() = default;

    // Compiles a rule list into the store, asynchronously. `fin` gets the list, or null with
    // why (the rules refused, or any other failure); it is not called once the store is gone.
    virtual void compiler(const std::string& identifiant, const std::string& json,
                          std::function<void(std::shared_ptr<FiltreContenu>, IssueCompilation)> fin) = 0;
    // Loads a list compiled earlier (by this run or another) from the store, asynchronously;
    // `fin` gets it, or null when the store has none under that identifier or cannot read it
    // (another engine version, say). Not called once the store is gone.
    virtual void charger(const std::string& identifiant, std::function<void(std::shared_ptr<FiltreContenu>)> fin) = 0;
};

// The engine's store alone, on folder `dossier`, without views: it needs no display (the
// build compiles the shipped lists with it). Made by the platform layer.
std::unique_ptr<MagasinFiltres> creerMagasinFiltres(std::filesystem::path dossier);

class MoteurWeb : public FabriqueVues, public MagasinFiltres {
public:
    // Replaces the user scripts of every view, now and for views made later.
    virtual void scripts(const std::vector<ScriptPage>& scripts) = 0;

    // The store operations (MagasinFiltres) act on the profile's store, `filtres`. This is
    // the one shipped with the application, `filtresLivres`, only ever read.
    virtual MagasinFiltres& livres() = 0;
    // Attaches exactly these rule lists, which this engine made, to every view (none:
    // detaches them all), now and for views made later.
    virtual void filtres(std::vector<std::shared_ptr<FiltreContenu>> listes) = 0;
    // While on, every view's navigations to anything but the internal pages wait, neither
    // followed nor refused; off carries them out. For the few milliseconds the rule lists
    // take to load at start: the first page's first request then meets them. Never longer
    // than a few seconds, whatever the caller does.
    virtual void retenir(bool retenir) = 0;

    // Pages that follow the system appearance render dark or light (all views at once).
    virtual void apparenceSombre(bool sombre) = 0;

    // Removes web data of every site: cookies and storage (workers, Cache API and HSTS
    // included), and/or the caches; only what changed within `periode` back from now (zero:
    // all of it). `fin` runs once the store is done (not when this engine went first).
    virtual void effacerDonnees(bool cookiesEtStockage, bool caches, std::chrono::microseconds periode,
                                std::function<void()> fin) = 0;
    // Removes everything one site keeps (cookies, storage, caches, workers), whichever of its
    // hosts set it; `fin` as above.
    virtual void effacerSite(const std::string& hote, std::function<void()> fin) = 0;
};

using FabriqueMoteurWeb = std::function<std::unique_ptr<MoteurWeb>(ConfigurationMoteurWeb)>;

// The engine the browser runs on (WebKit's), made by the platform layer: the engine shell
// links it without seeing it.
std::unique_ptr<MoteurWeb> creerMoteurWeb(ConfigurationMoteurWeb configuration);

}  // namespace sorvenia
