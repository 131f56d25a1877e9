#pragma once
// What the engine's store already holds of the compiled rule lists: the fingerprint of the
// host list they come from, how many of its lists (cut as `Bloqueur::lots` cuts them) are
// compiled, how many compilations were tried (the next identifier's rank), and the
// identifiers of the compiled lists, in order. A start whose host list has the same
// fingerprint loads those lists and compiles only the rest, so that a run ended before the
// compilation finished still saves the next one that much work.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvenia {

struct RegistreBloqueur {
    std::string empreinte;
    std::size_t lotsFaits = 0;
    std::size_t lotsTotal = 0;
    std::size_t essais = 0;
    std::vector<std::string> identifiants;

    bool complet() const { return lotsFaits == lotsTotal; }
};

namespace Bloqueur {

// The record's file name, in the folder of the compiled lists.
inline constexpr const char* fichierRegistre = "sorvenia-pubs.liste";

// SHA-256 (hex) of the "pubs.txt" text together with how rules are written and cut into
// lists today, so that a change to either makes the stored lists stale.
std::string empreinte(std::string_view texte);

// "<fingerprint>\n<lists done> <lists in all> <tries>\n<identifier>\n...": the record as stored.
std::string ecrireRegistre(const RegistreBloqueur& registre);
// The record, or nothing when the text is not one (torn, hand-edited, foreign).
std::optional<RegistreBloqueur> lireRegistre(std::string_view texte);

}  // namespace Bloqueur
}  // namespace sorvenia
