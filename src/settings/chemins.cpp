#include "settings/chemins.hpp"

#include <cstdlib>
#include <optional>
#include <system_error>

#include <glib/gstdio.h>

namespace sorvenia::Chemins {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path> dossier_;
std::optional<fs::path> fichiers_;
std::optional<fs::path> pages_;

fs::path donneesUtilisateur() {
    // Read the environment each time: GLib caches its answer for the life of the process,
    // which would keep tests from moving the folder.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share";
    return fs::path(g_get_home_dir()) / ".local" / "share";
}

void creer(const fs::path& dossier) {
    // Owner only: the folder holds the history and the saved session. Failure is ignored.
    g_mkdir_with_parents(dossier.c_str(), 0700);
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

const fs::path& dossier() {
    if (!dossier_) {
        dossier_ = donneesUtilisateur() / "SORVENIA Navigateur";
        creer(*dossier_);
    }
    return *dossier_;
}

const fs::path& fichiers() {
    if (!fichiers_) fichiers_ = dossier() / "fichiers";
    return *fichiers_;
}

const fs::path& pages() {
    if (!pages_) pages_ = pagesLivrees();
    return *pages_;
}

void redefinir(const fs::path& dossierApplication, const fs::path& pagesDossier) {
    dossier_ = dossierApplication;
    creer(*dossier_);
    fichiers_ = dossierApplication / "fichiers";
    if (!pagesDossier.empty()) pages_ = pagesDossier;
}

}  // namespace sorvenia::Chemins
