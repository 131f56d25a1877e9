#pragma once
// The engine on WebKitGTK: one web context, one persistent network session, one settings
// object, an internal URL scheme, and one user-content manager per view, all kept identical
// (the script-message signal names no view, so the manager that fires must). Makes every
// web view. No WebKit header here: the layers above see only these operations.

#include <memory>
#include <vector>

#include "interfaces/moteur_web.hpp"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitNetworkSession WebKitNetworkSession;

namespace sorvenia {

class MoteurWebkit final : public MoteurWeb {
public:
    using Configuration = ConfigurationMoteurWeb;
    explicit MoteurWebkit(Configuration configuration);
    ~MoteurWebkit() override;
    MoteurWebkit(const MoteurWebkit&) = delete;
    MoteurWebkit& operator=(const MoteurWebkit&) = delete;

    // A new view with the shared context, session, settings, scripts and rule list. When
    // `apparentee` is given (a page asked for a window, or a tab of its site when memory is
    // short), the new view is related to it and runs in its web process.
    std::unique_ptr<VueWeb> creer(VueWeb* apparentee = nullptr) override;
    // From the engine's favicon store, reduced on a worker.
    void iconePage(const std::string& page, std::function<void(IconeSite)> fin) override;

    // MoteurWeb's operations; a rule list handed to `filtres` must come from this engine.
    void scripts(const std::vector<ScriptPage>& scripts) override;
    void compiler(const std::string& identifiant, const std::string& json,
                  std::function<void(std::shared_ptr<FiltreContenu>, IssueCompilation)> fin) override;
    void charger(const std::string& identifiant, std::function<void(std::shared_ptr<FiltreContenu>)> fin) override;
    MagasinFiltres& livres() override;
    void filtres(std::vector<std::shared_ptr<FiltreContenu>> listes) override;
    void retenir(bool retenir) override;
    void apparenceSombre(bool sombre) override;
    void effacerDonnees(bool cookiesEtStockage, bool caches, std::chrono::microseconds periode,
                        std::function<void()> fin) override;
    void effacerSite(const std::string& hote, std::function<void()> fin) override;

    // The WebKit engine behind `moteur`, which must be one.
    static MoteurWebkit& de(MoteurWeb& moteur);

    // For the other platform pieces (proxy settings, hidden views).
    WebKitWebContext* contexte() const;
    WebKitNetworkSession* session() const;

    struct Etat;

private:
    std::shared_ptr<Etat> etat_;
};

}  // namespace sorvenia
