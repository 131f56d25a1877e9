// Download names from the network: the file always lands directly in the Downloads folder,
// under a name that fits, never over an existing entry, and so do its partial files.
#include <fcntl.h>
#include <unistd.h>

#include "commun.hpp"
#include "engine/logique/telechargements.hpp"

using namespace sorvenia;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path dossier = fuzz::dossier() / "Telechargements";
    fs::create_directories(dossier / "dossier");
    fuzz::ecrire(dossier / "rapport.pdf", "x");
    fuzz::ecrire(dossier / "photo.jpg.part.wkdownload", "x");  // a download cut short
    fuzz::ecrire(dossier / "video.mp4.part", "x");
    fs::create_symlink("/etc/passwd", dossier / "lien");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const fs::path dossier = fuzz::dossier() / "Telechargements";
    const std::string nom = fuzz::texte(data, taille);
    const std::set<fs::path> reserves = {dossier / "reserve.txt"};
    const fs::path chemin = destinationTelechargement(dossier, nom, reserves);
    VERIFIER(chemin.parent_path() == dossier);
    const std::string fichier = chemin.filename().string();
    VERIFIER(!fichier.empty() && fichier != "." && fichier != "..");
    VERIFIER(fichier.find('/') == std::string::npos && fichier.find('\0') == std::string::npos);
    VERIFIER(!reserves.contains(chemin));
    std::error_code ec;
    VERIFIER(!fs::exists(fs::symlink_status(chemin, ec)));
    const fs::path partiel = cheminPartiel(chemin);
    VERIFIER(partiel.parent_path() == dossier);
    VERIFIER(!fs::exists(fs::symlink_status(partiel, ec)));
    VERIFIER(!fs::exists(fs::symlink_status(partiel.string() + kSuffixeTemporaire, ec)));
    // The engine must be able to create its files under those names.
    for (const fs::path& f : {partiel, fs::path(partiel.string() + kSuffixeTemporaire)}) {
        const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        VERIFIER(fd >= 0);
        ::close(fd);
        fs::remove(f);
    }

    const std::string sur = nomSur(nom);
    VERIFIER(!sur.empty() && sur.find('/') == std::string::npos);
    const std::string coupe = couperUtf8(nom, taille / 2);
    VERIFIER(coupe.size() <= taille / 2 && nom.starts_with(coupe));
    return 0;
}
