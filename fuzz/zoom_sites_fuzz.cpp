// The zoom levels' file: any content reads without harm into sane entries only (a usable key,
// a level in range other than 100 %, no more than the bound), and what is read, once saved,
// reads back the same, in the same order.
#include "commun.hpp"
#include "settings/zoom_sites.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto fichier = fuzz::dossier() / "zoom.json";
    fuzz::ecrire(fichier, fuzz::texte(data, taille));
    ZoomSites lu(fichier);
    VERIFIER(lu.taille() <= ZoomSites::kMaxSites);
    for (const auto& [cle, niveau] : lu.niveaux().items()) {
        VERIFIER(ZoomSites::cleValide(cle));
        const double n = niveau.get<double>();
        VERIFIER(n >= ZoomSites::kMin && n <= ZoomSites::kMax && n != 1.0);
        VERIFIER(lu.niveau(cle) == n);
    }
    // A change saves the whole store.
    const double avant = lu.niveau("fuzz.test");
    lu.fixer("fuzz.test", avant == 2.0 ? 1.5 : 2.0);
    ZoomSites relu(fichier);
    VERIFIER(relu.niveaux() == lu.niveaux());
    return 0;
}
