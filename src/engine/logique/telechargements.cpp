#include "engine/logique/telechargements.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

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

// Neither the file nor the names the engine writes may exist: the engine would write through
// a link planted under one of them, and the final move must find the name free.
bool pris(const fs::path& chemin, const std::set<fs::path>& reserves) {
    const fs::path partiel = cheminPartiel(chemin);
    return reserves.contains(chemin) || existe(chemin) || existe(partiel) ||
           existe(partiel.string() + kSuffixeTemporaire);
}

std::size_t longueurMax(const fs::path& dossier) {
    const long max = pathconf(dossier.c_str(), _PC_NAME_MAX);
    return max > 0 ? static_cast<std::size_t>(max) : 255;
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

std::string couperUtf8(const std::string& nom, std::size_t octets) {
    if (nom.size() <= octets) return nom;
    std::size_t fin = octets;
    while (fin > 0 && (static_cast<unsigned char>(nom[fin]) & 0xC0) == 0x80) --fin;
    return nom.substr(0, fin);
}

fs::path destinationTelechargement(const fs::path& dossier, const std::string& nomSuggere,
                                   const std::set<fs::path>& reserves) {
    const std::string nom = nomSur(nomSuggere);
    // The temporary name must fit as well.
    const std::size_t max = longueurMax(dossier) - std::strlen(kSuffixePartiel) - std::strlen(kSuffixeTemporaire);
    // The extension follows the last dot, unless that dot starts the name; one longer than
    // half the room is no extension worth keeping whole.
    const std::size_t point = nom.find_last_of('.');
    const bool avecExtension = point != std::string::npos && point > 0 && nom.size() - point <= max / 2;
    const std::string base = avecExtension ? nom.substr(0, point) : nom;
    const std::string extension = avecExtension ? nom.substr(point) : std::string();
    const auto nomNumero = [&](unsigned long n) {
        const std::string numero = n == 0 ? std::string() : " (" + std::to_string(n) + ")";
        return dossier / (couperUtf8(base, max - numero.size() - extension.size()) + numero + extension);
    };
    fs::path candidat = nomNumero(0);
    for (unsigned long n = 1; pris(candidat, reserves); ++n) candidat = nomNumero(n);
    return candidat;
}

std::optional<fs::path> ReservationsTelechargements::reserver(const std::string& nomSuggere) {
    const std::optional<fs::path> dossier = dossierTelechargements();
    if (!dossier) return std::nullopt;
    fs::path chemin = destinationTelechargement(*dossier, nomSuggere, reserves_);
    reserves_.insert(chemin);
    return chemin;
}

fs::path cheminPartiel(const fs::path& chemin) {
    return chemin.string() + kSuffixePartiel;
}

bool finaliserTelechargement(const fs::path& chemin) {
    const fs::path partiel = cheminPartiel(chemin);
    if (::renameat2(AT_FDCWD, partiel.c_str(), AT_FDCWD, chemin.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without that flag: a hard link fails as well when the name is taken.
    if (::link(partiel.c_str(), chemin.c_str()) != 0) return false;
    ::unlink(partiel.c_str());
    return true;
}

}  // namespace sorvenia
