/*
 * Builds the suggestion rows in one pass, in order of priority: the first row comes from resolving
 * the text, then the home sites and the history fill what room is left. The row vector's size is
 * the shared budget, tested before each addition. Address keys gathered from the first two groups
 * then filter the history.
 */
#include "window/logique/suggestions.hpp"

#include <algorithm>

#include "history/historique.hpp"
#include "history/resolution.hpp"
#include "history/texte.hpp"
#include "settings/reglages.hpp"
#include "window/logique/sites.hpp"

namespace sorvenia {

namespace {

constexpr std::size_t kAvecSites = 4;        // the first row and three sites
constexpr std::size_t kLignes = 7;
// More than can be shown: with no matching site six rows are free, so two of the eight entries may
// be dropped as repeats.
constexpr std::size_t kDemandesHistorique = 8;

// A missing or non-string field reads as empty, so a malformed site does not throw.
std::string chaine(const nlohmann::json& site, const char* cleJson) {
    const auto it = site.find(cleJson);
    return it != site.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::vector<LigneSuggestion> proposerSuggestions(const std::string& saisi, const Reglages& reglages,
                                                 Historique& historique, const RepliHttp* repli) {
    const std::string texte = Texte::rogner(saisi);
    if (texte.empty()) return {};
    const auto mots = Texte::mots(texte);

    std::vector<LigneSuggestion> lignes;
    lignes.reserve(kLignes);
    const std::string resolue = repli ? resoudreSelonRepli(texte, reglages, *repli) : resoudre(texte, reglages);
    const std::string recherche = reglages.recherche(texte);
    // Resolving to the search address itself means the text was not taken as an address.
    if (resolue == recherche) {
        lignes.push_back({"Rechercher « " + texte + " »", "", recherche, "magnifyingglass"});
    } else {
        lignes.push_back({"Aller à " + texte, "", resolue, "globe"});
    }

    for (const auto& site : sites(reglages.raccourcis())) {
        if (lignes.size() >= kAvecSites) break;
        std::string nom = chaine(site, "nom"), url = chaine(site, "url");
        if (!Texte::correspond(Texte::minuscules(nom + " " + url), mots)) continue;
        lignes.push_back({std::move(nom), url, url, "star"});
    }

    // Only history rows give way: a site that repeats the first row still shows.
    std::vector<std::string> vues;
    for (const auto& l : lignes) vues.push_back(cle(l.url));
    for (auto& entree : historique.suggerer(texte, kDemandesHistorique)) {
        if (lignes.size() >= kLignes) break;
        std::string k = cle(entree.u);
        if (std::find(vues.begin(), vues.end(), k) != vues.end()) continue;
        // Recorded too, so that later history entries with an equal key are skipped.
        vues.push_back(std::move(k));
        std::string titre = entree.ti.empty() ? entree.u : std::move(entree.ti);
        lignes.push_back({std::move(titre), entree.u, entree.u, "clock"});
    }
    return lignes;
}

}  // namespace sorvenia
