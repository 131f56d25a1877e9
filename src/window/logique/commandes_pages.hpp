#pragma once
// What the internal pages ask of the browser, for the whole application: the settings they
// change and what each change sets off, the home sites, the background image, the history,
// the web data, the update check and the default browser. One for the run, whichever window
// a page lives in; the window a command came from is only where its answer goes.

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>
#include <sigc++/sigc++.h>

#include "interfaces/vivant.hpp"
#include "interfaces/vue_web.hpp"
#include "window/logique/actions_pages.hpp"
#include "window/logique/envois_fond.hpp"
#include "window/logique/etat.hpp"

namespace sorvenia {

class ConnexionVpn;
class Historique;
class Horloge;
class OngletsFermes;
class PermissionsSites;
class Reglages;
class Synchronisation;
struct DemandeurVpn;

// The window a command came from.
class ContextePage {
public:
    virtual ~ContextePage() = default;
    // To `vue`, while it is still one of this window's pages (it may have gone with its tab
    // while the answer was on its way).
    virtual void repondre(VueWeb& vue, const nlohmann::json& message) = 0;
    // A line in this window's notice bubble.
    virtual void montrer(const std::string& notice) = 0;
    // This window's music application and studio, for the snapshot.
    virtual EtatFenetre etatFenetre() const = 0;
    // This window's internal pages each get a fresh snapshot.
    virtual void envoyerEtatAuxPagesInternes() = 0;
    // This window asking the VPN: told the outcome while it is open.
    virtual DemandeurVpn demandeurVpn() = 0;
    // Whether the window is still open, for answers that come back later.
    virtual Vivant::Temoin temoin() const = 0;
};

class CommandesPages {
public:
    struct Dependances {
        Reglages& reglages;
        Historique& historique;
        Horloge& horloge;
        // The user's files served to the pages (the background image).
        std::filesystem::path fichiers;
        ActionsPages pages = {};
        ConnexionVpn* vpn = nullptr;
        Synchronisation* synchro = nullptr;
        // The remembered answers to the pages' requests, listed and revoked on the settings page.
        PermissionsSites* permissions = nullptr;
        // The closed tabs and windows: clearing the history forgets those open in its period.
        OngletsFermes* fermes = nullptr;
    };
    explicit CommandesPages(Dependances dependances);
    ~CommandesPages();
    CommandesPages(const CommandesPages&) = delete;
    CommandesPages& operator=(const CommandesPages&) = delete;

    // A command object posted by `vue`, a page of `contexte`.
    void recevoir(ContextePage& contexte, VueWeb& vue, const nlohmann::json& message);

    // The snapshot that `contexte`'s internal pages show.
    nlohmann::json etat(const ContextePage& contexte) const;

    // A page's "changer": stored, saved and carried out.
    void changer(ContextePage& contexte, const std::string& cle, const nlohmann::json& valeur);
    // Decoded and written off the main thread; `fin` runs on it once the image is stored,
    // refused or overtaken by a later one (not when `contexte` went first).
    void recevoirFond(ContextePage& contexte, std::string image, std::function<void()> fin = {});
    // The home sites replaced by `liste` (already accepted), saved and sent everywhere.
    void enregistrerRaccourcis(const nlohmann::json& liste);

    // Every window's internal pages get a fresh snapshot.
    sigc::signal<void()> etatChange;
    // A new accent: every window redraws (and then sends its snapshot).
    sigc::signal<void()> accentChange;
    // The home sites changed: every window's star follows.
    sigc::signal<void()> raccourcisChange;

private:
    void modifierSites(ContextePage& contexte, VueWeb& vue, const nlohmann::json& operation);
    void effacer(ContextePage& contexte, VueWeb& vue, const nlohmann::json& quoi, std::chrono::microseconds periode);
    void chercherMiseAJour(ContextePage& contexte, VueWeb& vue);
    void devenirNavigateurParDefaut(ContextePage& contexte);
    // The settings page takes back a remembered answer ("retirerPermission": "site", "genre").
    void retirerPermission(const nlohmann::json& message);
    // `f` later, on the main loop, while both this object and `contexte` live.
    template <class F>
    auto pourContexte(ContextePage& contexte, F f) {
        return vivant_.garder([temoin = contexte.temoin(), contexte = &contexte, f = std::move(f)](auto&&... a) mutable {
            if (temoin) f(*contexte, std::forward<decltype(a)>(a)...);
        });
    }

    Dependances d_;
    // Every window's uploads write the same folder and the same settings.
    EnvoisFond envoisFond_;
    sigc::connection permissionsChange_;
    Vivant vivant_;
};

}  // namespace sorvenia
