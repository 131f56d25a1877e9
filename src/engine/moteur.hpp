#pragma once
// The shared web engine: makes every web view, installs the page scripts, serves the
// internal pages, blocks the listed advertising hosts, and is both ends of the page bridge.
// One per profile, owned by it; tests build their own.

#include <filesystem>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sigc++/sigc++.h>

#include "engine/logique/destinataire_pont.hpp"
#include "interfaces/moteur_web.hpp"
#include "interfaces/vue_web.hpp"

namespace sorvenia {

struct Chemins;
class Reglages;
class MagasinBloqueur;
class PermissionsSites;
class PreparationBloqueur;
class Schema;

class Moteur : public sigc::trackable {
public:
    // The open windows, in order of opening; asked each time a page posts a message.
    using Fenetres = std::function<std::vector<DestinatairePont*>()>;

    // The user-agent text added after the engine's own.
    static constexpr const char* suffixeAgent = "Version/17.0 Safari/605.1.15 SORVENIA";

    // Keeps its data under the application folder and serves the pages and the user's files.
    // Installs the scripts, starts the rule-list compilation when "Bloqueur" is on and gives
    // pages their appearance. `repli`: the profile's memory of the hosts that answer only over
    // HTTP, which its windows share (none: one of its own).
    Moteur(Reglages& reglages, const Chemins& chemins, Fenetres fenetres = {},
           std::shared_ptr<RepliHttp> repli = {});
    // The same on the web engine `fabrique` makes; the first one runs on the browser's own
    // (`creerMoteurWeb`), tests give a fake.
    Moteur(Reglages& reglages, const Chemins& chemins, const FabriqueMoteurWeb& fabrique, Fenetres fenetres = {},
           std::shared_ptr<RepliHttp> repli = {});
    ~Moteur();
    Moteur(const Moteur&) = delete;
    Moteur& operator=(const Moteur&) = delete;

    // Where every web view comes from (tabs, pop-ups, the hidden account view).
    FabriqueVues& fabrique();
    // What its views fall back to HTTP with; the windows resolving typed text mark it there.
    RepliHttp& repliHttp() { return *repli_; }

    void destinataires(Fenetres fenetres) { fenetres_ = std::move(fenetres); }
    // The remembered choices whose notification answers the engine learns (none: nothing
    // remembered). Must outlive this engine.
    void permissions(PermissionsSites* permissions) { permissions_ = permissions; }

    // Rebuilds the page scripts from "GoogleSorvenia" and the accent colours; pages loaded
    // afterwards get them.
    void majScripts();
    // Attaches or detaches the compiled rule lists according to "Bloqueur"; gets them (once
    // per run) the first time they are needed: from the shipped store when the build compiled
    // the same host list, from the profile's store when an earlier run did, compiled
    // otherwise, with the shipped lists in force until then. A long host list is compiled as
    // several lists ("sorvenia-pubs", "sorvenia-pubs-2", ...) one after the other. When the store fails
    // (a full disk, say), the lists got until then are kept for the run and the next start
    // goes on from there; with none got, the next call tries again.
    void majBloqueur();
    // Gives pages that follow the system appearance the dark or light one ("SitesSombres").
    // On GTK this is the display's dark-theme preference, which switches GTK's theme too; the
    // browser's own widgets are kept dark apart from it (window/interface_sombre).
    void majApparence();

    // Delivers one message object to an internal page; nothing on any other page.
    static void envoyer(VueWeb& vue, const nlohmann::json& message);

    // Removes cookies and storage and/or caches of every site; `fin` when done.
    void effacerDonnees(bool cookiesEtStockage, bool caches, std::chrono::microseconds periode, std::function<void()> fin);
    void effacerSite(const std::string& hote, std::function<void()> fin) { web_->effacerSite(hote, std::move(fin)); }

    // Notice after each compilation of the rule list: compiled or not. For tests and figures.
    sigc::signal<void(bool)> bloqueurCompile;
    bool bloqueurPret() const { return !regles_.empty() && !provisoires_; }
    // True when this run's lists all came from a store, as earlier runs or the build compiled them.
    bool bloqueurRepris() const { return repris_; }
    // True when they are those compiled from the shipped host list when the application was built.
    bool bloqueurLivre() const { return livre_; }
    // True while the shipped lists stand in for those of an edited host list.
    bool bloqueurProvisoire() const { return provisoires_; }
    // Rule lists this run handed to the engine's compiler.
    std::size_t listesCompilees() const;

    // The web engine under this shell (the platform pieces reach WebKit's session through it).
    MoteurWeb& plateforme() { return *web_; }
    // Requests that reached the internal scheme's handler so far (for tests).
    std::size_t demandesInternes() const;

private:
    void recevoir(VueWeb& vue, const std::optional<std::string>& corps);
    const std::string& scriptGoogle();

    Reglages& reglages_;
    Fenetres fenetres_;
    PermissionsSites* permissions_ = nullptr;
    std::filesystem::path pages_;
    std::shared_ptr<Schema> schema_;
    std::shared_ptr<RepliHttp> repli_;
    std::unique_ptr<MoteurWeb> web_;
    // Each uses the one declared before it, and so goes first.
    std::unique_ptr<MagasinBloqueur> magasin_;
    std::unique_ptr<MagasinBloqueur> magasinLivre_;  // the shipped store, only read
    std::unique_ptr<PreparationBloqueur> preparation_;
    std::vector<std::shared_ptr<FiltreContenu>> regles_;
    bool provisoires_ = false;  // `regles_` are the shipped lists standing in
    bool repris_ = false;
    bool livre_ = false;
    std::optional<std::string> scriptGoogle_;
};

}  // namespace sorvenia
