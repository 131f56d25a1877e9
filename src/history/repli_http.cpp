/*
 * Keeps what is needed to load a typed name over plain HTTP when HTTPS is not spoken. Typed
 * addresses wait in a short queue, filled by `saisie` and emptied by `prendre`; hosts noted by
 * `retenirHttp` stay in a set that `seulementHttp` reads. The static functions hold no state and
 * only judge or rewrite an address.
 */
#include "history/repli_http.hpp"

#include <algorithm>

#include "history/texte.hpp"
#include "history/url.hpp"

namespace sorvenia {

using Texte::minusculesAscii;

bool RepliHttp::replier(bool saisieSansSchema, GenreErreur genre, bool reponseRecue) {
    if (!saisieSansSchema || reponseRecue) return false;
    return genre == GenreErreur::refusee || genre == GenreErreur::securite;
}

std::optional<std::string> RepliHttp::enHttp(const std::string& adresse) {
    constexpr std::string_view https = "https://";
    if (adresse.size() <= https.size() || minusculesAscii(adresse.substr(0, https.size())) != https) return std::nullopt;
    return "http://" + adresse.substr(https.size());
}

std::optional<std::string> RepliHttp::hote(const std::string& adresse) {
    const auto url = Url::analyser(adresse);
    if (!url || !url->hote) return std::nullopt;
    const std::string schema = minusculesAscii(url->schema);
    if (schema != "http" && schema != "https") return std::nullopt;
    return minusculesAscii(*url->hote);
}

void RepliHttp::saisie(const std::string& adresse) {
    // Erasing an earlier copy moves the address to the newest end and leaves `prendre` a single
    // mark to take.
    std::erase(saisies_, adresse);
    saisies_.push_back(adresse);
    while (saisies_.size() > kSaisies) saisies_.pop_front();
}

bool RepliHttp::prendre(const std::string& adresse) {
    const auto it = std::find(saisies_.begin(), saisies_.end(), adresse);
    if (it == saisies_.end()) return false;
    saisies_.erase(it);
    return true;
}

void RepliHttp::retenirHttp(const std::string& h) { http_.insert(minusculesAscii(h)); }

bool RepliHttp::seulementHttp(const std::string& h) const { return http_.contains(minusculesAscii(h)); }

}  // namespace sorvenia
