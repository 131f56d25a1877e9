/*
 * Takes an uploaded image from its text to the installed background in two stages. preparer
 * decodes it and writes it aside without touching the object's state; installer then compares the
 * upload's number with the last one chosen and either installs the file or removes it.
 */
#include "window/logique/envois_fond.hpp"

#include <system_error>

#include "window/logique/fond.hpp"

namespace sorvenia {

EnvoisFond::Prepare EnvoisFond::preparer(std::string image, const std::filesystem::path& dossier) {
    Prepare prepare;
    auto lue = lireFond(image);
    if (!lue) return prepare;
    // The text may be 20 MiB: gone before the decoded copy is written.
    image.clear();
    // clear alone may keep the memory reserved.
    image.shrink_to_fit();
    prepare.extension = lue->extension;
    if (auto cote = preparerFond(dossier, *lue)) prepare.cote = std::move(*cote);
    return prepare;
}

EnvoisFond::Resultat EnvoisFond::installer(std::uint64_t numero, const std::filesystem::path& dossier,
                                        const Prepare& prepare) {
    // If upload 2 was chosen while 1 was being prepared, 1 stops here.
    if (numero != dernier_) {
        jeter(prepare);
        return Resultat::depassee;
    }
    if (!prepare.extension) return Resultat::illisible;
    return installerFond(dossier, prepare.cote, *prepare.extension) ? Resultat::posee : Resultat::nonEnregistree;
}

void EnvoisFond::jeter(const Prepare& prepare) {
    if (prepare.cote.empty()) return;
    std::error_code e;
    // The error code keeps a failed removal from throwing.
    std::filesystem::remove(prepare.cote, e);
}

}  // namespace sorvenia
