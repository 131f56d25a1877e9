/*
 * Edits and checks the JSON list of home sites. An address is compared through its key, from cle
 * for the page and cleElement for a stored element, so basculer and etoile agree on what counts as
 * the same site. The list comes from outside this code, so its shape is tested before elements are
 * read.
 */
#include "window/logique/favoris.hpp"

#include <utility>
#include <vector>

#include "history/texte.hpp"
#include "history/url.hpp"
#include "settings/json_sur.hpp"
#include "window/logique/sites.hpp"

namespace sorvenia {

namespace {

constexpr std::size_t kNomMax = 28;

std::string rogner(const std::string& t) {
    const auto debut = t.find_first_not_of(" \t\n\r\f\v");
    if (debut == std::string::npos) return {};
    return t.substr(debut, t.find_last_not_of(" \t\n\r\f\v") - debut + 1);
}

std::string sansWww(std::string hote) {
    for (auto p = hote.find("www."); p != std::string::npos; p = hote.find("www.", p)) hote.erase(p, 4);
    return hote;
}

}  // namespace

std::string nomSite(const std::string& titre, const std::string& url) {
    const std::string nom = rogner(titre);
    // Longer than 28 as a reader counts characters: the cut to 29 differs from the cut to 28.
    if (!nom.empty() && Texte::couper(nom, kNomMax) == nom) return nom;
    const auto parties = Url::analyser(url);
    return sansWww(parties && parties->hote ? *parties->hote : url);
}

Bascule basculer(nlohmann::json liste, const std::string& url, const std::string& titre) {
    // Anything but an array is replaced by an empty list, to which the site is then added.
    if (!liste.is_array()) liste = nlohmann::json::array();
    const std::string k = cle(url);
    bool retire = false;
    // Backwards, so that erasing an element does not shift those still to be visited.
    for (std::size_t i = liste.size(); i-- > 0;) {
        auto& e = liste[i];
        // find and value below need an object; value would throw on another type.
        if (!e.is_object()) continue;
        auto elements = e.find("elements");
        if (e.value("type", nlohmann::json()) == "dossier" && elements != e.end() && elements->is_array()) {
            auto& sitesDossier = *elements;
            const std::size_t avant = sitesDossier.size();
            for (std::size_t j = sitesDossier.size(); j-- > 0;) {
                if (cleElement(sitesDossier[j]) == k) sitesDossier.erase(j);
            }
            retire = retire || sitesDossier.size() != avant;
            // Applies to any folder met, even one that lost nothing in this call. After the erase,
            // e and sitesDossier no longer refer to this folder and must not be used.
            if (sitesDossier.empty()) {
                liste.erase(i);
            } else if (sitesDossier.size() == 1) {
                // The site lives inside the folder it replaces, so it is copied out first.
                e = nlohmann::json(sitesDossier[0]);
            }
        } else if (cleElement(e) == k) {
            liste.erase(i);
            retire = true;
        }
    }
    if (!retire) liste.push_back({{"type", "site"}, {"nom", nomSite(titre, url)}, {"url", url}});
    return {std::move(liste), retire};
}

bool listeAcceptable(const nlohmann::json& liste) {
    constexpr std::size_t profondeurMax = 16, tailleMax = 1024 * 1024;
    if (!liste.is_array()) return false;
    // Walked without recursion: the page may send a list nested a million deep.
    std::vector<std::pair<const nlohmann::json*, std::size_t>> aVoir{{&liste, 1}};
    while (!aVoir.empty()) {
        // Copied, since pop_back destroys the pair.
        const auto [valeur, profondeur] = aVoir.back();
        aVoir.pop_back();
        // The list is depth 1, a tile 2 and its values 3; inside a folder, a site is 4 and its
        // values 5.
        if (profondeur > profondeurMax) return false;
        if (valeur->is_structured()) {
            for (const auto& enfant : *valeur) aVoir.emplace_back(&enfant, profondeur + 1);
        }
    }
    // Written out once the depth is known to be bounded.
    return versTexte(liste).size() <= tailleMax;
}

Etoile etoile(const nlohmann::json& liste, const std::string& url) {
    // Covers http and https; other pages get the default, a hidden star.
    if (!url.starts_with("http")) return {};
    const std::string k = cle(url);
    for (const auto& s : sites(liste)) {
        if (cleElement(s) == k) return {true, true};
    }
    return {true, false};
}

}  // namespace sorvenia
