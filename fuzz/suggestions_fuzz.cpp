// History suggestions and the rows under the address field: the first line of the input is
// what is typed, the rest a history file.
#include "commun.hpp"
#include "history/historique.hpp"
#include "settings/chemins.hpp"
#include "settings/reglages.hpp"
#include "window/logique/suggestions.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Chemins::sous(fuzz::dossier() / "application", fuzz::dossier() / "pages").creer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    static const Reglages reglages(fuzz::dossier() / "absent.json", fuzz::dossier() / "pages");
    const auto [saisie, historique] = fuzz::couper(fuzz::texte(data, taille));
    const auto fichier = fuzz::dossier() / "historique.jsonl";
    fuzz::ecrire(fichier, historique);
    Historique visites(fichier);

    const auto entrees = visites.suggerer(saisie, 5);
    VERIFIER(entrees.size() <= 5);
    for (std::size_t i = 0; i < entrees.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) VERIFIER(entrees[i].u != entrees[j].u);
    }
    (void)visites.chercherJson(saisie, 50).dump();
    const auto lignes = proposerSuggestions(saisie, reglages, visites);
    VERIFIER(lignes.size() <= 7);
    for (const auto& ligne : lignes) VERIFIER(!ligne.url.empty());
    return 0;
}
