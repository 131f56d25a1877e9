// Address resolution: whatever is typed, the address to load is never empty and holds no
// space and no control character.
#include "commun.hpp"
#include "history/resolution.hpp"
#include "settings/chemins.hpp"
#include "settings/reglages.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Chemins::sous(fuzz::dossier() / "application", fuzz::dossier() / "pages").creer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    static const Reglages reglages(fuzz::dossier() / "absent.json", fuzz::dossier() / "pages");
    const std::string adresse = resoudre(fuzz::texte(data, taille), reglages);
    VERIFIER(!adresse.empty());
    for (unsigned char c : adresse) VERIFIER(c > 0x20 && c != 0x7f);
    return 0;
}
