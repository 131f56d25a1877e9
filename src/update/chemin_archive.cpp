/*
 * Checks the names and link targets of archive entries as text alone, without touching the disk:
 * both public functions first refuse unusable characters and a leading slash, then walk the
 * segments between slashes.
 */
#include "update/chemin_archive.hpp"

#include <string>
#include <vector>

namespace sorvenia::MiseAJour {
namespace fs = std::filesystem;
namespace {

// The views point into the text behind `nom` and live only as long as it does. Empty and "."
// segments are dropped: "a//b/./" gives "a" and "b".
std::optional<std::vector<std::string_view>> segments(std::string_view nom) {
    std::vector<std::string_view> resultat;
    std::size_t debut = 0;
    while (debut <= nom.size()) {
        const auto fin = std::min(nom.find('/', debut), nom.size());
        const auto s = nom.substr(debut, fin - debut);
        if (s == "..") return std::nullopt;
        if (!s.empty() && s != ".") resultat.push_back(s);
        debut = fin + 1;
    }
    return resultat;
}

bool caracteresSurs(std::string_view nom) {
    return !nom.empty() && nom.find('\0') == std::string_view::npos && nom.find('\\') == std::string_view::npos;
}

}  // namespace

std::optional<fs::path> cheminEntree(std::string_view nom) {
    if (!caracteresSurs(nom) || nom.front() == '/') return std::nullopt;
    const auto parts = segments(nom);
    // A name such as "./" has no segment left and is refused.
    if (!parts || parts->empty()) return std::nullopt;
    fs::path chemin;
    for (auto s : *parts) chemin /= std::string(s);
    return chemin;
}

bool lienInterieur(const fs::path& lien, std::string_view cible) {
    if (!caracteresSurs(cible) || cible.front() == '/') return false;
    // Depth of the folder holding the link, then walk the target from there.
    long profondeur = 0;
    for (auto it = lien.begin(); it != lien.end(); ++it) ++profondeur;
    // The link's own name is not a folder: "a/b/c" starts at depth 2, so "../../x" goes 1, 0, 1
    // and passes, while "../../../x" reaches -1 and is refused.
    --profondeur;
    std::size_t debut = 0;
    while (debut <= cible.size()) {
        const auto fin = std::min(cible.find('/', debut), cible.size());
        const auto s = cible.substr(debut, fin - debut);
        if (s == "..") {
            if (--profondeur < 0) return false;
        } else if (!s.empty() && s != ".") {
            ++profondeur;
        }
        debut = fin + 1;
    }
    return true;
}

}  // namespace sorvenia::MiseAJour
