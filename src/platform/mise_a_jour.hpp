#pragma once
// The self-update: checks the service's manifest, downloads a newer build, verifies and
// unpacks it into the staging folder, and remembers it as ready until the browser quits.
// One per profile, touched on the main thread only; downloads, hashing and unpacking never
// block the main loop.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/vivant.hpp"
#include "platform/mise_a_jour_archive.hpp"
#include "update/signature.hpp"

namespace sorvenia::MiseAJour {

struct Manifeste;

// Where this copy lives and what it compares against. By default: the service's address, the
// staging folder in the application's folder, the running executable, the build's version
// and the keys compiled into it.
struct Cadre {
    std::string base;
    std::filesystem::path etape;
    std::filesystem::path executable;
    std::string version;
    Limites limites;
    std::vector<CleSignature> cles;
};
Cadre cadreParDefaut(const std::filesystem::path& dossierApplication);

class Gestionnaire {
public:
    explicit Gestionnaire(Cadre cadre);
    Gestionnaire(const Gestionnaire&) = delete;
    Gestionnaire& operator=(const Gestionnaire&) = delete;

    bool installable() const;
    const std::optional<std::string>& prete() const { return prete_; }
    const std::optional<std::filesystem::path>& nouvelleApp() const { return nouvelleApp_; }
    const std::filesystem::path& etape() const { return cadre_.etape; }

    // Start-up: throws away what an earlier run staged and never installed.
    void nettoyer();

    // "prete", "a-jour", "portable" or "erreur", given to `fin` on the main thread; a check
    // the user asked for also hears why the service's manifest was refused: "non-signee",
    // "cle-inconnue", "signature-fausse", "expiree", "plus-ancienne". A check asked while
    // another runs waits for its outcome instead of downloading again. A check still running
    // when this object goes never answers.
    void chercher(bool silencieux, std::function<void(const std::string&)> fin);

    // At quit, or from the ready notice's "Redémarrer": starts the swap script when a version
    // is staged, at most once. Never fails visibly.
    void remplacerEnPartant(bool rouvrir);
    bool lance() const { return lance_; }

    // Called on the main thread with the version, once it is staged (the application's notice).
    void quandPrete(std::function<void(const std::string&)> rappel) { quandPrete_ = std::move(rappel); }

    // Why the last check, silent ones included, refused the service's manifest ("non-signee",
    // …, as above), until a check finds a version or finds this one current.
    const std::optional<std::string>& refus() const { return refus_; }

private:
    // What a check came to; a failure before the download reads differently to a silent check.
    enum class Issue {
        prete, portable, aJour, manifesteRefuse, erreur,
        // Refusals the user is told about, even after a silent check.
        nonSigne, cleInconnue, signatureFausse, expire, plusAncienne,
    };
    struct Attente {
        bool silencieux;
        std::function<void(const std::string&)> fin;
    };
    static std::string texte(Issue issue, bool silencieux);
    void conclure(Issue issue);
    void telechargerEtInstaller(const Manifeste& m);

    Cadre cadre_;
    std::optional<std::string> prete_;
    std::optional<std::filesystem::path> nouvelleApp_;
    std::optional<std::string> refus_;
    std::vector<Attente> enCours_;  // non-empty while a check runs
    bool lance_ = false;
    std::function<void(const std::string&)> quandPrete_;
    Vivant vivant_;
};

}  // namespace sorvenia::MiseAJour
