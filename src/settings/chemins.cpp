#include "settings/chemins.hpp"

#include <cstdlib>
#include <system_error>

#include <glib/gstdio.h>

namespace sorvenia {
namespace fs = std::filesystem;
namespace {

fs::path donneesUtilisateur() {
    // Read from the environment rather than GLib, which caches its answer for the process.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share";
    return fs::path(g_get_home_dir()) / ".local" / "share";
}

fs::path pagesLivrees() {
    std::error_code erreur;
    const fs::path executable = fs::read_symlink("/proc/self/exe", erreur);
    if (erreur) return fs::path("accueil");
    const fs::path dossierExe = executable.parent_path();
    const fs::path aCote = dossierExe / "accueil";
    if (fs::is_directory(aCote, erreur)) return aCote;
    return (dossierExe / ".." / "share" / "sorvenia" / "accueil").lexically_normal();
}

}  // namespace

Chemins Chemins::depuisEnvironnement() {
    return sous(donneesUtilisateur() / "SORVENIA Navigateur", pagesLivrees());
}

Chemins Chemins::sous(fs::path dossier, fs::path pages) {
    Chemins c;
    c.fichiers = dossier / "fichiers";
    c.dossier = std::move(dossier);
    c.pages = std::move(pages);
    return c;
}

void Chemins::creer() const {
    // Owner only: the folder holds the history and the saved session.
    g_mkdir_with_parents(dossier.c_str(), 0700);
}

}  // namespace sorvenia
