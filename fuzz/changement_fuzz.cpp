// A page's "changer": the first line of the input is the key, the rest the JSON value it
// sends. Accepted values are stored in their checked form and survive a save.
#include "commun.hpp"
#include "settings/chemins.hpp"
#include "settings/reglages.hpp"
#include "window/logique/changement.hpp"

using namespace sorvenia;
using nlohmann::json;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Chemins::sous(fuzz::dossier() / "application", fuzz::dossier() / "pages").creer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto [cle, texte] = fuzz::couper(fuzz::texte(data, taille));
    json valeur = json::parse(texte, nullptr, false);
    if (valeur.is_discarded()) valeur = nullptr;

    const auto fichier = fuzz::dossier() / "parametres.json";
    std::filesystem::remove(fichier);
    Reglages reglages(fichier, fuzz::dossier() / "pages");
    const json avant = reglages.valeurs();
    const Changement c = changer(reglages, cle, valeur);
    if (c == Changement{}) VERIFIER(reglages.valeurs() == avant);

    const auto n = entierBorne(valeur);
    VERIFIER(n >= 0 && n <= kEntierMax);
    if (const auto accent = accentAccepte(valeur)) {
        VERIFIER(accent->size() == 7 && (*accent)[0] == '#');
        for (char h : accent->substr(1)) VERIFIER((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f'));
    }
    if (c.enregistrer) {
        reglages.enregistrer();
        VERIFIER(Reglages(fichier, fuzz::dossier() / "pages").valeurs() == reglages.valeurs());
    }
    return 0;
}
