// The record of compiled rule lists, read from the profile: any text is read without harm,
// and an accepted record written back reads as the same record.
#include "commun.hpp"
#include "engine/logique/registre_bloqueur.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto registre = Bloqueur::lireRegistre(fuzz::texte(data, taille));
    if (!registre) return 0;
    VERIFIER(!registre->identifiants.empty() && registre->lotsFaits <= registre->lotsTotal);
    for (const auto& id : registre->identifiants) VERIFIER(id.find('/') == std::string::npos && id != "..");
    const auto relu = Bloqueur::lireRegistre(Bloqueur::ecrireRegistre(*registre));
    VERIFIER(relu && relu->empreinte == registre->empreinte && relu->identifiants == registre->identifiants &&
             relu->lotsFaits == registre->lotsFaits && relu->essais == registre->essais);
    return 0;
}
