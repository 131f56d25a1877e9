// A profile pulled from the service, against ours: any reply is met without harm, a taken
// one carries the service's date, and what is stored still makes a profile.
#include "commun.hpp"
#include "settings/chemins.hpp"
#include "settings/reglages.hpp"
#include "window/logique/synchro.hpp"

using namespace sorvenia;
using nlohmann::json;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Chemins::sous(fuzz::dossier() / "application", fuzz::dossier() / "pages").creer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const json reponse = json::parse(fuzz::texte(data, taille), nullptr, false);
    if (reponse.is_discarded()) return 0;
    const auto fichier = fuzz::dossier() / "parametres.json";
    std::filesystem::remove(fichier);
    Reglages reglages(fichier, fuzz::dossier() / "pages");
    reglages.poser("SynchroDate", 1000);
    const auto r = reconcilier(reglages, reponse);
    if (r.applique) {
        VERIFIER(r.issue == Reconciliation::Issue::distantPlusRecent);
        VERIFIER(reglages.n("SynchroDate") == dateProfil(reponse));
    } else {
        VERIFIER(reglages.n("SynchroDate") == 1000);
    }
    const json profil = profilSynchro(reglages);
    VERIFIER(profil["Raccourcis"].is_array() && profil["Accent"].is_string() && profil["Moteur"].is_string());
    (void)empreinteProfil(reglages);
    (void)corpsEnvoi(reglages).dump();
    return 0;
}
