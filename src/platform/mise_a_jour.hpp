#pragma once
// The self-update: checks the service's manifest, downloads a newer build, verifies and
// unpacks it into the staging folder, and remembers it as ready until the browser quits.
// Process-wide state, touched on the main thread only; downloads, hashing and unpacking never
// block the main loop.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/mise_a_jour_archive.hpp"

namespace sorvenia::MiseAJour {

// Where this copy lives and what it compares against. By default: the service's address, the
// staging folder in the application's folder, the running executable and the build's version.
struct Cadre {
    std::string base;
    std::filesystem::path etape;
    std::filesystem::path executable;
    std::string version;
    Limites limites;
};
Cadre cadreParDefaut();
// Tests point the update at their own service, folders and version; also forgets the state.
void configurer(Cadre cadre);

bool installable();
const std::optional<std::string>& prete();
const std::optional<std::filesystem::path>& nouvelleApp();
const std::filesystem::path& etape();

// Start-up: throws away what an earlier run staged and never installed.
void nettoyer();

// "prete", "a-jour", "portable" or "erreur", given to `fin` on the main thread. A check asked
// while another runs waits for its outcome instead of downloading again.
void chercher(bool silencieux, std::function<void(const std::string&)> fin);

// At quit, or from the ready notice's "Redémarrer": starts the swap script when a version is
// staged, at most once per run. Never fails visibly.
void remplacerEnPartant(bool rouvrir);
bool lance();

// Called on the main thread with the version, once it is staged (the application's notice).
void quandPrete(std::function<void(const std::string&)> rappel);

}  // namespace sorvenia::MiseAJour
