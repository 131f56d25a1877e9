#pragma once
// The profile kept in step with the account (the home sites, the accent, the search engine),
// its fingerprint, and how a profile pulled from the service meets ours: the newer date wins.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "interfaces/horloge.hpp"

namespace sorvenia {

class Reglages;

inline constexpr const char* kSynchroConnexion =
    "Connecte-toi à ton compte SORVENIA (avec « Rester connecté ») pour synchroniser.";
inline constexpr const char* kSynchroImpossible = "Synchronisation impossible pour l'instant.";
inline constexpr const char* kSynchroIndisponible =
    "Synchronisation indisponible : le service SORVENIA n'est pas configuré.";
inline constexpr const char* kCheminProfil = "/api/navigateur/profil";

// {"Raccourcis": array, "Accent": string, "Moteur": string}, defaults filled in.
nlohmann::json profilSynchro(const Reglages& reglages);
// The profile as compact JSON with sorted keys; compared as text.
std::string empreinteProfil(const Reglages& reglages);
// What a push sends: {"donnees": the profile, "date": "SynchroDate"}.
nlohmann::json corpsEnvoi(const Reglages& reglages);

// A reply's "date" as a 64-bit integer (a fraction cut); 0 when absent, not a number, or
// beyond 64 bits.
std::int64_t dateProfil(const nlohmann::json& reponse);

struct Reconciliation {
    enum class Issue { distantPlusRecent, localPlusRecent, egal };
    Issue issue = Issue::egal;
    bool applique = false;  // the remote profile was taken: settings stored, to be saved once
    bool accent = false;    // a different accent was stored: palette, scripts, every window
    friend bool operator==(const Reconciliation&, const Reconciliation&) = default;
};

// A pulled reply (a JSON object) against "SynchroDate". When the service's date is newer and
// "donnees" is an object, each of its three entries is taken or skipped on its own, and
// "SynchroDate" takes the service's date. A service's date more than a day after `maintenant`
// is never newer: ours goes out instead. Stores; does not save.
Reconciliation reconcilier(Reglages& reglages, const nlohmann::json& reponse, Horloge::Instant maintenant);

// "Synchronisé à 14:05." in local time.
std::string ligneSynchronise(Horloge::Instant instant);
// Milliseconds since 1970, the fraction dropped.
std::int64_t millisecondes(Horloge::Instant instant);

}  // namespace sorvenia
