// Update archive entries: an accepted name, joined to the folder, stays inside it; so does a
// link accepted as pointing inside. The first line of the input is the entry's name, the
// rest a link target.
#include "commun.hpp"
#include "update/chemin_archive.hpp"

using namespace sorvenia;
namespace fs = std::filesystem;

namespace {

bool dedans(const fs::path& racine, const fs::path& chemin) {
    const fs::path normal = chemin.lexically_normal();
    const fs::path relatif = normal.lexically_relative(racine);
    return !normal.is_relative() && !relatif.empty() && *relatif.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const fs::path racine = "/racine/application";
    const auto [nom, cible] = fuzz::couper(fuzz::texte(data, taille));
    const auto chemin = MiseAJour::cheminEntree(nom);
    if (!chemin) return 0;
    VERIFIER(chemin->is_relative() && !chemin->empty());
    for (const auto& segment : *chemin) VERIFIER(segment != ".." && segment != "." && !segment.empty());
    VERIFIER(dedans(racine, racine / *chemin));
    if (MiseAJour::lienInterieur(*chemin, cible)) {
        VERIFIER(dedans(racine, racine / chemin->parent_path() / cible));
    }
    return 0;
}
