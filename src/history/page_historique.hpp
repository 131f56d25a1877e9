#pragma once
// What the history page is sent for one request: a page of visits newest first, and the runs
// of visits of one site on one day that it shows as one row.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "history/historique.hpp"

namespace sorvenia {

// Consecutive visits of one site (`Url::site`) on one calendar day.
struct GroupeVisites {
    std::string site;  // empty for an address without a host: such a visit stays alone
    std::string jour;  // "2027-01-04"
    std::size_t nombre = 0;
    friend bool operator==(const GroupeVisites&, const GroupeVisites&) = default;
};

// The calendar day, "YYYY-MM-DD", of a time in ms since 1970.
using JourDe = std::function<std::string(std::int64_t)>;
// In the local time zone, the one the page dates its days in.
std::string jourLocal(std::int64_t ms);

// The runs of `entrees` in their order; their sizes add up to the number of visits.
std::vector<GroupeVisites> grouper(const std::vector<Historique::Entree>& entrees, const JourDe& jour = jourLocal);

// {"type": "historique", "q", "avant", "entrees": [{"t", "u", "ti"}], "groupes":
// [{"site", "jour", "nombre"}], "suite"}: a page of `Historique::page`, "suite" the "avant" of
// the next one or null. A run may go on in the next page.
nlohmann::json reponseHistorique(Historique& historique, const std::string& q, std::optional<std::uint64_t> avant,
                                 std::size_t nombre, const JourDe& jour = jourLocal);

}  // namespace sorvenia
