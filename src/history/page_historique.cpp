#include "history/page_historique.hpp"

#include <glib.h>

#include "history/url.hpp"

namespace sorvenia {

using nlohmann::json;

std::string jourLocal(std::int64_t ms) {
    // The last day asked, from its first ms to the next day's: a page's visits mostly share a
    // few days, and each new date costs a time-zone look-up.
    thread_local std::int64_t debut = 1, fin = 0;
    thread_local std::string jour;
    if (ms >= debut && ms < fin) return jour;
    // Rounded down, so that a time before 1970 falls on its own day.
    const std::int64_t secondes = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    GDateTime* d = g_date_time_new_from_unix_local(secondes);
    if (!d) return {};
    char texte[16];
    const int annee = g_date_time_get_year(d), mois = g_date_time_get_month(d), quantieme = g_date_time_get_day_of_month(d);
    g_snprintf(texte, sizeof texte, "%04d-%02d-%02d", annee, mois, quantieme);
    g_date_time_unref(d);
    GDateTime* minuit = g_date_time_new_local(annee, mois, quantieme, 0, 0, 0);
    GDateTime* lendemain = minuit ? g_date_time_add_days(minuit, 1) : nullptr;
    if (minuit && lendemain) {
        debut = g_date_time_to_unix(minuit) * 1000;
        fin = g_date_time_to_unix(lendemain) * 1000;
        jour = texte;
    }
    if (lendemain) g_date_time_unref(lendemain);
    if (minuit) g_date_time_unref(minuit);
    return texte;
}

std::vector<GroupeVisites> grouper(const std::vector<Historique::Entree>& entrees, const JourDe& jour) {
    std::vector<GroupeVisites> groupes;
    for (const auto& e : entrees) {
        std::string site = Url::site(e.u);
        std::string j = jour(e.t);
        if (!groupes.empty() && !site.empty() && groupes.back().site == site && groupes.back().jour == j) {
            ++groupes.back().nombre;
        } else {
            groupes.push_back(GroupeVisites{std::move(site), std::move(j), 1});
        }
    }
    return groupes;
}

json reponseHistorique(Historique& historique, const std::string& q, std::optional<std::uint64_t> avant,
                       std::size_t nombre, const JourDe& jour) {
    auto page = historique.page(q, avant, nombre);
    json groupes = json::array();
    for (auto& g : grouper(page.entrees, jour)) {
        groupes.push_back(json{{"site", std::move(g.site)}, {"jour", std::move(g.jour)}, {"nombre", g.nombre}});
    }
    // The visits as they always were sent: the page needs no number but where to go on.
    json entrees = json::array();
    for (auto& e : page.entrees) entrees.push_back(json{{"t", e.t}, {"u", std::move(e.u)}, {"ti", std::move(e.ti)}});
    return json{{"type", "historique"},
                {"q", q},
                {"avant", avant ? json(*avant) : json()},
                {"entrees", std::move(entrees)},
                {"groupes", std::move(groupes)},
                {"suite", page.suite ? json(*page.suite) : json()}};
}

}  // namespace sorvenia
