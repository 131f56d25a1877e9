#pragma once
// The downloads the panel lists, kept in their own small file of the profile
// ("telechargements.json"), newest first, at most the last 100. A download still running is
// kept with the partial name the engine writes, so that a run that ends without finishing
// it lets the next one remove what was left. The file is read leniently and bounded: a
// broken, oversized or hostile one reads as empty, and entries that are not sane (an
// absolute path, known states, bounded texts) are skipped one by one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvenia {

enum class EtatTelechargement { enCours, fini, echoue, annule };
// Why a download did not finish.
enum class RaisonEchec { aucune, reseau, fichier, interrompu, autre };

struct EntreeTelechargement {
    std::uint64_t id = 0;         // unique in the list, never reused within it
    std::string adresse;          // what was fetched (retried as it is)
    std::string chemin;           // the finished file's absolute path
    std::string partiel;          // where the engine writes while it runs; empty once over
    EtatTelechargement etat = EtatTelechargement::enCours;
    RaisonEchec raison = RaisonEchec::aucune;
    std::uint64_t recus = 0;
    std::uint64_t total = 0;      // 0 when the server did not say
    std::int64_t debut = 0;       // ms since the epoch
    friend bool operator==(const EntreeTelechargement&, const EntreeTelechargement&) = default;
};

inline constexpr std::size_t kMaxTelechargements = 100;
inline constexpr std::uintmax_t kMaxOctetsTelechargements = 1024 * 1024;
inline constexpr std::size_t kMaxTexteTelechargement = 4096;

// The entries of a file's text, in its order (newest first), bounded; anything else: none.
std::vector<EntreeTelechargement> lireTelechargements(std::string_view texte);
std::string texteTelechargements(const std::vector<EntreeTelechargement>& entrees);

// The same on a file; writing is atomic (a crash leaves the old file or the new one).
std::vector<EntreeTelechargement> chargerTelechargements(const std::filesystem::path& fichier);
bool enregistrerTelechargements(const std::filesystem::path& fichier,
                                const std::vector<EntreeTelechargement>& entrees);

}  // namespace sorvenia
