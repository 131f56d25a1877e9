/*
 * Keeps yes or no answers per origin in an ordered JSON object shaped like the file's "sites"
 * member. The constructor fills it from the file with checked entries; retenir and retirer change
 * it, save the whole store, then emit the signal, so a listener finds the change already made. The
 * lookups and lists read memory only. Origins are compared as plain text, so the checks refuse
 * upper case and default ports, which would give one site two names.
 */
#include "settings/permissions_sites.hpp"

#include <algorithm>
#include <system_error>

#include "settings/fichier_atomique.hpp"

namespace sorvenia {
namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

bool hoteValide(std::string_view h) {
    if (h.empty()) return false;
    if (h.front() == '[') {
        // The size test refuses "[]"; between the brackets only the characters are checked, as in
        // "[::1]".
        if (h.size() < 3 || h.back() != ']') return false;
        return std::all_of(h.begin() + 1, h.end() - 1, [](unsigned char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.';
        });
    }
    return std::all_of(h.begin(), h.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    });
}

}  // namespace

bool PermissionsSites::origineValide(const std::string& origine) {
    if (origine.size() > kMaxOrigine) return false;
    std::string_view reste = origine;
    std::string_view defaut;
    if (reste.starts_with("https://")) {
        reste.remove_prefix(8);
        defaut = "443";
    } else if (reste.starts_with("http://")) {
        reste.remove_prefix(7);
        defaut = "80";
    } else {
        return false;
    }
    // The port follows the last colon after the host (an IPv6 host holds colons of its own).
    const auto crochet = reste.rfind(']');
    const auto deuxPoints = reste.rfind(':');
    std::string_view hote = reste;
    // In "[::1]" the last colon comes before the bracket, so there is no port; in "[::1]:8080" it
    // comes after, and the port is 8080.
    if (deuxPoints != std::string_view::npos && (crochet == std::string_view::npos || deuxPoints > crochet)) {
        hote = reste.substr(0, deuxPoints);
        const std::string_view port = reste.substr(deuxPoints + 1);
        // Five characters at most, then digits only, keep stoi from throwing; 99999 gets that far
        // and fails the 65535 limit. The scheme's own port is refused: 443 with https, but not
        // with http.
        if (port.empty() || port.size() > 5 || port.front() == '0' || port == defaut) return false;
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
        if (std::stoi(std::string(port)) > 65535) return false;
    }
    return hoteValide(hote);
}

PermissionsSites::PermissionsSites(fs::path fichier) : fichier_(std::move(fichier)) {
    if (fichier_.empty()) return;
    const auto octets = lireBorne(fichier_, kMaxOctets);
    if (!octets) return;
    const auto lu = ordered_json::parse(*octets, nullptr, /*allow_exceptions=*/false);
    if (!lu.is_object()) return;
    const auto sites = lu.find("sites");
    if (sites == lu.end() || !sites->is_object()) return;
    for (const auto& [origine, choix] : sites->items()) {
        if (sites_.size() >= kMaxSites) break;
        if (!origineValide(origine) || !choix.is_object()) continue;
        ordered_json garde = ordered_json::object();
        for (const auto& [nom, autorise] : choix.items()) {
            const auto genre = genreNomme(nom);
            if (!genre || !autorise.is_boolean()) continue;
            garde[std::string(nomGenre(*genre))] = autorise.get<bool>();
        }
        // A site without a usable choice is not kept, so taille counts only sites that hold one;
        // retirer keeps the same rule.
        if (!garde.empty()) sites_[origine] = std::move(garde);
    }
}

std::optional<bool> PermissionsSites::choix(const std::string& origine, GenrePermission genre) const {
    const auto site = sites_.find(origine);
    if (site == sites_.end()) return std::nullopt;
    const auto c = site->find(std::string(nomGenre(genre)));
    if (c == site->end()) return std::nullopt;
    return c->get<bool>();
}

void PermissionsSites::retenir(const std::string& origine, GenrePermission genre, bool autorise) {
    if (!origineValide(origine)) return;
    ordered_json choix = ordered_json::object();
    if (const auto site = sites_.find(origine); site != sites_.end()) {
        // Copied before the erase, which would destroy the site's other choices.
        choix = *site;
        sites_.erase(origine);  // to the end: the newest change
    }
    choix[std::string(nomGenre(genre))] = autorise;
    // Reinserted last, while the trimming below erases from the front: the 1001st site pushes out
    // the one changed longest ago.
    sites_[origine] = std::move(choix);
    while (sites_.size() > kMaxSites) sites_.erase(sites_.begin());
    enregistrer();
    change.emit();
}

void PermissionsSites::retirer(const std::string& origine, GenrePermission genre) {
    const auto site = sites_.find(origine);
    // The inner erase gives the number of members removed: with 0 nothing changed, so there is no
    // write and no signal.
    if (site == sites_.end() || !site->erase(std::string(nomGenre(genre)))) return;
    if (site->empty()) sites_.erase(origine);
    enregistrer();
    change.emit();
}

std::vector<PermissionsSites::Entree> PermissionsSites::liste() const {
    std::vector<Entree> l;
    for (const auto& [origine, choix] : sites_.items()) {
        for (GenrePermission g : kGenresPermission) {
            if (const auto c = choix.find(std::string(nomGenre(g))); c != choix.end()) {
                l.push_back({origine, g, c->get<bool>()});
            }
        }
    }
    std::stable_sort(l.begin(), l.end(), [](const Entree& a, const Entree& b) { return a.origine < b.origine; });
    return l;
}

std::vector<std::string> PermissionsSites::origines(GenrePermission genre, bool autorise) const {
    std::vector<std::string> o;
    for (const auto& [origine, choix] : sites_.items()) {
        const auto c = choix.find(std::string(nomGenre(genre)));
        // A site with no choice for this kind is in neither list, allowed or blocked.
        if (c != choix.end() && c->get<bool>() == autorise) o.push_back(origine);
    }
    return o;
}

void PermissionsSites::enregistrer() const {
    if (fichier_.empty()) return;
    const ordered_json tout = {{"sites", sites_}};
    // Origins are checked ASCII: dumping cannot throw.
    ecrireAtomique(fichier_, tout.dump(1));
}

}  // namespace sorvenia
