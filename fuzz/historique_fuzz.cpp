// The history file: any content loads; a visit then appended (and the trim it may set off)
// keeps every well-formed line it should, as a fresh read of the file shows.
#include <functional>
#include <vector>

#include "commun.hpp"
#include "history/historique.hpp"
#include "settings/chemins.hpp"

using namespace sorvenia;

namespace {

std::int64_t maintenant = 1'700'000'000'000;

std::vector<Historique::Entree> toutes(Historique& historique) {
    auto liste = historique.chercher("", static_cast<std::size_t>(-1));
    return {liste.rbegin(), liste.rend()};  // oldest first, as in the file
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Chemins::sous(fuzz::dossier() / "application", fuzz::dossier() / "pages").creer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto fichier = fuzz::dossier() / "historique.jsonl";
    std::string contenu = fuzz::texte(data, taille);
    // An input starting with "!" comes after a full history, so that the visit trims it. Only
    // one such input in 512 (chosen by its content, so that a fault reproduces): reading a full
    // history takes tens of milliseconds here and would set the whole target's pace.
    if (contenu.starts_with('!') && std::hash<std::string>{}(contenu) % 512 == 0) {
        std::string plein;
        for (std::size_t i = 0; i < Historique::kPlafond; ++i) {
            plein += R"({"t":1,"u":"https://a.fr/)" + std::to_string(i) + R"(","ti":"a"})" "\n";
        }
        contenu = plein + contenu.substr(1);
    }
    fuzz::ecrire(fichier, contenu);
    const auto horloge = [] { return ++maintenant; };
    Historique historique(fichier, horloge);
    std::vector<Historique::Entree> attendu = toutes(historique);

    const std::string adresse = "https://fuzz.test/visite";
    historique.ajouter(adresse, "titre");
    const std::size_t avant = attendu.size();
    if (attendu.empty() || attendu.back().u != adresse) {
        attendu.push_back({maintenant, adresse, "titre"});
        if (avant >= Historique::kPlafond) {
        attendu.erase(attendu.begin(), attendu.end() - static_cast<std::ptrdiff_t>(Historique::kGardees));
        }
    }
    VERIFIER(toutes(historique) == attendu);
    Historique relue(fichier, horloge);
    VERIFIER(toutes(relue) == attendu);
    return 0;
}
