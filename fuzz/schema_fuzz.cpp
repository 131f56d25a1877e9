// The internal scheme over a real folder tree with links pointing in, out and round: whatever
// the address or relative path, what is served lies inside its folder.
#include "commun.hpp"
#include "engine/logique/schema.hpp"

using namespace sorvenia;
namespace fs = std::filesystem;

namespace {

// Built at the first call and kept, so each use compares against the same path.
const fs::path& pages() {
    static const fs::path p = fuzz::dossier() / "pages";
    return p;
}
const fs::path& fichiers() {
    static const fs::path p = fuzz::dossier() / "fichiers";
    return p;
}

// The slash added to the base keeps the sibling pages-bis from passing as pages by its prefix, and
// the size test refuses the folder itself. fs::canonical throws when the folder does not exist, so
// the tree must be built first.
bool dedans(const fs::path& dossier, const fs::path& chemin) {
    const std::string base = fs::canonical(dossier).native() + "/";
    return chemin.native().size() > base.size() && chemin.native().starts_with(base) && fs::exists(chemin);
}

}  // namespace

// Runs once before the first input. create_symlink throws when the name is taken, so the tree
// needs a folder that does not hold these links yet.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fs::create_directories(pages() / "css");
    fs::create_directories(fichiers() / "images");
    fs::create_directories(fuzz::dossier() / "secret");
    fs::create_directories(fuzz::dossier() / "pages-bis");
    fuzz::ecrire(pages() / "index.html", "<p>accueil</p>");
    fuzz::ecrire(pages() / "css" / "style.css", "p{}");
    fuzz::ecrire(fichiers() / "images" / "fond.png", "png");
    fuzz::ecrire(fuzz::dossier() / "secret" / "cle.txt", "secret");
    fuzz::ecrire(fuzz::dossier() / "pages-bis" / "x.html", "bis");
    fs::create_symlink("css/style.css", pages() / "lien-dedans.css");
    // A link's relative target starts from the folder holding the link: from pages, ../secret is
    // the sibling folder.
    fs::create_symlink("../secret/cle.txt", pages() / "lien-dehors.txt");
    fs::create_symlink("../secret", pages() / "dossier-dehors");
    fs::create_symlink("../pages-bis", pages() / "voisin");
    // A link to itself: following it ends in an error, never in a file.
    fs::create_symlink("boucle", pages() / "boucle");
    fs::create_symlink("/etc", fichiers() / "etc");
    // Leads from one served folder into the other: under fichiers alone, a path ending in pages
    // counts as outside.
    fs::create_symlink("../pages", fichiers() / "vers-pages");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const std::string entree = fuzz::texte(data, taille);
    if (const auto chemin = Schema::contenir(pages(), entree)) VERIFIER(dedans(pages(), *chemin));
    if (const auto chemin = Schema::contenir(fichiers(), entree)) VERIFIER(dedans(fichiers(), *chemin));

    static const Schema schema(pages(), fichiers());
    // The empty prefix makes the input the whole address, scheme included.
    for (const char* debut : {"sorvenia://accueil/", "sorvenia://fichiers/", ""}) {
        const std::string adresse = debut + entree;
        if (const auto chemin = schema.fichier(adresse)) {
            VERIFIER(dedans(pages(), *chemin) || dedans(fichiers(), *chemin));
        }
        if (const auto reponse = schema.repondre(adresse)) {
            // These two texts are written only outside the served folders, so either one coming
            // back shows a leak whatever the path looked like.
            VERIFIER(reponse->contenu != "secret" && reponse->contenu != "bis");
            VERIFIER(!reponse->typeMedia.empty());
        }
    }
    return 0;
}
