// A profile pulled from the service, against ours: any reply is met without harm, a taken
// one carries the service's date and is never more than a day ahead of our clock, and what is
// stored still makes a profile.
#include <chrono>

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
    // A fixed "now" (2026-01-01) keeps each input's outcome the same from run to run.
    constexpr std::int64_t kMaintenant = 1767225600000;
    constexpr std::int64_t kUnJour = 24 * 3600 * 1000;
    const auto r = reconcilier(reglages, reponse, Horloge::Instant{std::chrono::milliseconds(kMaintenant)});
    if (r.applique) {
        VERIFIER(r.issue == Reconciliation::Issue::distantPlusRecent);
        VERIFIER(reglages.n("SynchroDate") == dateProfil(reponse));
        VERIFIER(dateProfil(reponse) <= kMaintenant + kUnJour);
    } else {
        VERIFIER(reglages.n("SynchroDate") == 1000);
    }
    const json profil = profilSynchro(reglages);
    VERIFIER(profil["Raccourcis"].is_array() && profil["Accent"].is_string() && profil["Moteur"].is_string());
    (void)empreinteProfil(reglages);
    (void)corpsEnvoi(reglages).dump();
    return 0;
}
