#include "engine/logique/telechargements.hpp"

#include <cstdlib>
#include <system_error>

#include <glib.h>
#include <glib/gstdio.h>

namespace sorvenia {
namespace fs = std::filesystem;

namespace {

bool existe(const fs::path& chemin) {
    std::error_code erreur;
    // A dangling link counts: writing through it would land somewhere else.
    return fs::exists(fs::symlink_status(chemin, erreur));
}

std::optional<fs::path> dossierUtilisable(const fs::path& dossier) {
    if (dossier.empty() || !dossier.is_absolute()) return std::nullopt;
    g_mkdir_with_parents(dossier.c_str(), 0755);
    std::error_code erreur;
    if (!fs::is_directory(dossier, erreur)) return std::nullopt;
    return dossier;
}

}  // namespace

std::optional<fs::path> dossierTelechargements() {
    if (const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); xdg && *xdg) {
        return dossierUtilisable(xdg);
    }
    const char* home = std::getenv("HOME");
    const fs::path maison = home && *home ? fs::path(home) : fs::path(g_get_home_dir());
    return dossierUtilisable(maison / "Downloads");
}

std::string nomSur(const std::string& nomSuggere) {
    std::string nom = nomSuggere.substr(0, nomSuggere.find('\0'));
    const std::size_t barre = nom.find_last_of('/');
    if (barre != std::string::npos) nom.erase(0, barre + 1);
    if (nom.empty() || nom == "." || nom == "..") return "telechargement";
    return nom;
}

fs::path destinationTelechargement(const fs::path& dossier, const std::string& nomSuggere) {
    const std::string nom = nomSur(nomSuggere);
    fs::path candidat = dossier / nom;
    // The extension follows the last dot, unless that dot starts the name.
    const std::size_t point = nom.find_last_of('.');
    const bool avecExtension = point != std::string::npos && point > 0;
    const std::string base = avecExtension ? nom.substr(0, point) : nom;
    const std::string extension = avecExtension ? nom.substr(point) : std::string();
    for (unsigned long n = 1; existe(candidat); ++n) {
        candidat = dossier / (base + " (" + std::to_string(n) + ")" + extension);
    }
    return candidat;
}

std::optional<fs::path> destinationTelechargement(const std::string& nomSuggere) {
    const std::optional<fs::path> dossier = dossierTelechargements();
    if (!dossier) return std::nullopt;
    return destinationTelechargement(*dossier, nomSuggere);
}

}  // namespace sorvenia
