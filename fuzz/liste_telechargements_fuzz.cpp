// The downloads list's file: any content reads without harm into sane entries only (at most
// the bound, unique ids, absolute paths, known states), and what is read, once written,
// reads back the same.
#include "commun.hpp"
#include "settings/fichier_telechargements.hpp"

#include <filesystem>
#include <set>

using namespace sorvenia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto lues = lireTelechargements(fuzz::texte(data, taille));
    VERIFIER(lues.size() <= kMaxTelechargements);
    std::set<std::uint64_t> ids;
    for (const auto& e : lues) {
        VERIFIER(e.id != 0 && ids.insert(e.id).second);
        VERIFIER(std::filesystem::path(e.chemin).is_absolute());
        VERIFIER(e.partiel.empty() || std::filesystem::path(e.partiel).is_absolute());
        VERIFIER(e.adresse.size() <= kMaxTexteTelechargement && e.chemin.size() <= kMaxTexteTelechargement);
    }
    const std::string ecrit = texteTelechargements(lues);
    VERIFIER(lireTelechargements(ecrit) == lues);
    // Through the file as well.
    const auto fichier = fuzz::dossier() / "telechargements.json";
    VERIFIER(enregistrerTelechargements(fichier, lues));
    VERIFIER(chargerTelechargements(fichier) == lues);
    return 0;
}
