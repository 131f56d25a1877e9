/*
 * Finds the application folder from the path of its executable, by the folder layout and a marker
 * file, and tells whether the user may replace it.
 */
#include "update/installation.hpp"

#include <unistd.h>

namespace sorvenia::MiseAJour {
namespace fs = std::filesystem;

fs::path marqueur(const fs::path& dossier) { return dossier / "share" / "sorvenia" / "dossier-application"; }

std::optional<fs::path> dossierApplication(const fs::path& executable) {
    if (!executable.is_absolute()) return std::nullopt;
    const fs::path bin = executable.parent_path();
    if (bin.filename() != "bin") return std::nullopt;
    const fs::path dossier = bin.parent_path();
    std::error_code erreur;
    if (dossier.parent_path() == dossier) return std::nullopt;  // never the root itself
    // With the error code, a marker that is missing or cannot be examined does not throw; it
    // counts as no marker.
    if (!fs::is_regular_file(marqueur(dossier), erreur)) return std::nullopt;
    return dossier;
}

bool installable(const fs::path& executable) {
    const auto dossier = dossierApplication(executable);
    if (!dossier) return false;
    return ::access(dossier->parent_path().c_str(), W_OK) == 0;
}

}  // namespace sorvenia::MiseAJour
