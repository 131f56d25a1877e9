/*
 * Stores the open tabs as a list of addresses and titles in the settings, with the position of the
 * active one, and reads them back. Both directions share the same keys, and the position counts
 * stored entries, not open tabs.
 */
#include "window/logique/session.hpp"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "history/url.hpp"
#include "settings/reglages.hpp"
#include "engine/logique/internes.hpp"
#include "window/logique/onglet.hpp"

namespace sorvenia {

using nlohmann::json;

void SessionOnglets::sauver(const std::vector<std::shared_ptr<Onglet>>& onglets, const Onglet* actif) {
    json session = json::array();
    std::int64_t actifGarde = 0;
    std::int64_t n = 0;
    for (const auto& o : onglets) {
        if (o->url.empty() || estInterne(o->url)) continue;
        // With an internal page, A, then B active, B is stored as 1. If the active tab is skipped,
        // the position stays 0.
        if (o.get() == actif) actifGarde = n;
        // The page keeps its user name and password; the settings file does not.
        const std::string url = Url::sansIdentifiants(o->url);
        // A title that merely repeats the address would bring the password back, so it takes the
        // stripped address too.
        session.push_back({{"Url", url}, {"Titre", o->titre == o->url ? url : o->titre}});
        ++n;
    }
    reglages_.poser("Session", std::move(session));
    reglages_.poser("SessionActif", actifGarde);
    reglages_.enregistrer();
}

std::optional<SessionOnglets::Lue> SessionOnglets::lire() const {
    const auto& v = reglages_.valeurs();
    const auto trouve = v.find("Session");
    if (trouve == v.end() || !trouve->is_array() || trouve->empty()) return std::nullopt;
    // One entry that is not an object rejects the whole list.
    if (!std::all_of(trouve->begin(), trouve->end(), [](const json& e) { return e.is_object(); })) {
        return std::nullopt;
    }
    Lue lue;
    for (const auto& e : *trouve) {
        Sauve s;
        const auto url = e.find("Url");
        s.url = url != e.end() && url->is_string() ? url->get<std::string>() : "";
        const auto titre = e.find("Titre");
        s.titre = titre != e.end() && titre->is_string() ? titre->get<std::string>() : s.url;
        lue.onglets.push_back(std::move(s));
    }
    const auto dernier = static_cast<std::int64_t>(lue.onglets.size()) - 1;
    // The list is not empty here, so the bounds are valid: with three tabs, 7 becomes 2.
    lue.actif = static_cast<std::size_t>(std::clamp<std::int64_t>(reglages_.n("SessionActif"), 0, dernier));
    return lue;
}

}  // namespace sorvenia
