// The zoom levels' file: any content reads without harm into sane entries only (a usable key,
// a level in range other than 100 %, no more than the bound), and what is read, once saved,
// reads back the same.
#include <nlohmann/json.hpp>

#include "commun.hpp"
#include "settings/fichier_atomique.hpp"
#include "settings/zoom_sites.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto fichier = fuzz::dossier() / "zoom.json";
    fuzz::ecrire(fichier, fuzz::texte(data, taille));
    ZoomSites lu(fichier);
    VERIFIER(lu.taille() <= ZoomSites::kMaxSites);
    // A change saves the whole store: what it held is in the file.
    const double avant = lu.niveau("fuzz.test");
    lu.fixer("fuzz.test", avant == 2.0 ? 1.5 : 2.0);
    const auto ecrit = nlohmann::json::parse(lireTout(fichier).value_or(""), nullptr, false);
    VERIFIER(ecrit.is_object() && ecrit.contains("sites") && ecrit["sites"].is_object());
    VERIFIER(ecrit["sites"].size() == lu.taille());
    ZoomSites relu(fichier);
    VERIFIER(relu.taille() == lu.taille());
    for (const auto& [cle, niveau] : ecrit["sites"].items()) {
        VERIFIER(ZoomSites::cleValide(cle));
        VERIFIER(niveau.is_number());
        const double n = niveau.get<double>();
        VERIFIER(n >= ZoomSites::kMin && n <= ZoomSites::kMax && n != 1.0);
        VERIFIER(lu.niveau(cle) == n && relu.niveau(cle) == n);
    }
    return 0;
}
