/*
 * Makes a uniquely named folder under the system's temporary directory and empties it with its
 * owner.
 */
#include "support/dossier_temp.hpp"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>


namespace sorvenia::test {
namespace fs = std::filesystem;

DossierTemp::DossierTemp() {
    std::string modele = (fs::temp_directory_path() / "sorvenia-test-XXXXXX").string();
    // mkdtemp replaces the six X in place, so modele must be writable and holds the real path
    // afterwards.
    if (!::mkdtemp(modele.data())) throw std::runtime_error("mkdtemp failed");
    chemin_ = modele;
}

DossierTemp::~DossierTemp() {
    std::error_code erreur;
    // A test may have taken rights off the folder, and without them its entries could not be
    // removed.
    fs::permissions(chemin_, fs::perms::owner_all, fs::perm_options::add, erreur);
    fs::remove_all(chemin_, erreur);
}

std::string DossierTemp::lire(const fs::path& fichier) {
    std::ifstream flux(fichier, std::ios::binary);
    return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

void DossierTemp::ecrire(const fs::path& fichier, const std::string& octets) {
    std::ofstream flux(fichier, std::ios::binary | std::ios::trunc);
    flux << octets;
}

fs::path pagesLivrees() { return fs::path(SORVENIA_BINARY_DIR) / "accueil"; }

// temp_ is declared before dossier_, so its folder already exists here.
AvecDossierTemp::AvecDossierTemp() : dossier_(temp_.chemin() / "SORVENIA Navigateur") {
    chemins().creer();
}

}  // namespace sorvenia::test
