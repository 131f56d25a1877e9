#pragma once
// The engine on WebKitGTK: one web context, one persistent network session, one settings
// object, an internal URL scheme, and one user-content manager per view, all kept identical
// (the script-message signal names no view, so the manager that fires must). Makes every
// web view. No WebKit header here: the layers above see only these operations.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/logique/magasin_listes.hpp"
#include "interfaces/vue_web.hpp"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitNetworkSession WebKitNetworkSession;

namespace sorvenia {

// A user script, run at document start in main frames only.
struct ScriptPage {
    std::string source;
    std::string monde;                  // script world; empty: the page's own
    std::vector<std::string> seulement; // URL patterns it is limited to; empty: every page
};

struct ReponseSchema {
    std::string typeMedia;
    std::string contenu;
};

class FiltreContenu;  // a compiled rule list

class MoteurWebkit final : public FabriqueVues {
public:
    struct Configuration {
        std::filesystem::path donnees;  // cookies, storage: kept across runs
        std::filesystem::path cache;
        std::filesystem::path filtres;  // the compiled rule lists
        std::string suffixeAgent;       // appended to the engine's user agent
        // The internal scheme and what answers it (nothing: fail the request). Called on the
        // main thread; must not refer to anything that may die before the views.
        std::string schema;
        std::function<std::optional<ReponseSchema>(const std::string& adresse)> repondre;
        // The script-message handler, in its private world, and what receives its messages.
        std::string gestionnaire;
        std::string monde;
        std::function<void(VueWeb&, std::optional<std::string> corps)> message;
    };

    explicit MoteurWebkit(Configuration configuration);
    ~MoteurWebkit() override;
    MoteurWebkit(const MoteurWebkit&) = delete;
    MoteurWebkit& operator=(const MoteurWebkit&) = delete;

    // A new view with the shared context, session, settings, scripts and rule list. When
    // `apparentee` is given (a page asked for a window), the new view is related to it.
    std::unique_ptr<VueWeb> creer(VueWeb* apparentee = nullptr) override;

    // Replaces the user scripts of every view, now and for views made later.
    void scripts(const std::vector<ScriptPage>& scripts);

    // Compiles a rule list into the store, asynchronously. `fin` gets the list, or null with
    // why (the rules refused, or any other failure); it is not called once this engine is gone.
    void compiler(const std::string& identifiant, const std::string& json,
                  std::function<void(std::shared_ptr<FiltreContenu>, IssueCompilation)> fin);
    // Loads a list compiled earlier (by this run or another) from the store, asynchronously;
    // `fin` gets it, or null when the store has none under that identifier or cannot read it
    // (another engine version, say). Not called once this engine is gone.
    void charger(const std::string& identifiant, std::function<void(std::shared_ptr<FiltreContenu>)> fin);
    // Attaches exactly these rule lists to every view (none: detaches them all), now and for
    // views made later.
    void filtres(std::vector<std::shared_ptr<FiltreContenu>> listes);

    // Pages that follow the system appearance render dark or light (all views at once).
    void apparenceSombre(bool sombre);

    // Removes web data of every site: cookies and storage, and/or the caches. `fin` runs
    // once the store is done (not when this engine went first).
    void effacerDonnees(bool cookiesEtStockage, bool caches, std::function<void()> fin);

    // For the other platform pieces (proxy settings, hidden views).
    WebKitWebContext* contexte() const;
    WebKitNetworkSession* session() const;

private:
    struct Etat;
    std::shared_ptr<Etat> etat_;
};

}  // namespace sorvenia
