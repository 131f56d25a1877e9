// The saved session: the window's web tabs in the settings, and back as unloaded tabs.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "history/url.hpp"
#include "settings/reglages.hpp"
#include "window/logique/onglets.hpp"

namespace sorvenia {

using nlohmann::json;

void Onglets::sauverSession() {
    json session = json::array();
    std::int64_t actifGarde = 0;
    std::int64_t n = 0;
    for (const auto& o : onglets_) {
        if (o->url.empty() || estInterne(o->url)) continue;
        if (o == actif_) actifGarde = n;
        // The page keeps its user name and password; the settings file does not.
        const std::string url = Url::sansIdentifiants(o->url);
        session.push_back({{"Url", url}, {"Titre", o->titre == o->url ? url : o->titre}});
        ++n;
    }
    auto& reglages = services_.reglages;
    reglages.poser("Session", std::move(session));
    reglages.poser("SessionActif", actifGarde);
    reglages.enregistrer();
}

bool Onglets::restaurerSession() {
    const auto& v = services_.reglages.valeurs();
    const auto trouve = v.find("Session");
    if (trouve == v.end() || !trouve->is_array() || trouve->empty()) return false;
    if (!std::all_of(trouve->begin(), trouve->end(), [](const json& e) { return e.is_object(); })) {
        return false;
    }
    const std::size_t premier = onglets_.size();
    for (const auto& e : *trouve) {
        auto onglet = std::make_shared<Onglet>();
        const auto url = e.find("Url");
        onglet->url = url != e.end() && url->is_string() ? url->get<std::string>() : "";
        const auto titre = e.find("Titre");
        onglet->titre = titre != e.end() && titre->is_string() ? titre->get<std::string>() : onglet->url;
        onglet->decharge = true;
        onglets_.push_back(std::move(onglet));
    }
    const auto dernier = static_cast<std::int64_t>(onglets_.size() - premier) - 1;
    const auto i = std::clamp<std::int64_t>(services_.reglages.n("SessionActif"), 0, dernier);
    activer(*onglets_[premier + static_cast<std::size_t>(i)]);
    return true;
}

}  // namespace sorvenia
