/*
 * Holds zoom levels by site key in an ordered JSON object, where a level of 1 is stored as no
 * entry at all. The constructor loads checked levels from the file; fixer compares with the level
 * held, moves the key to the end, saves, then emits the signal.
 */
#include "settings/zoom_sites.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "settings/fichier_atomique.hpp"

namespace sorvenia {
namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {
constexpr double kEgal = 1e-6;

// The margin lets in a bound that rounding has moved slightly, such as 3.0000005; the constructor
// then clamps it to 3.
bool dansLesBornes(double n) { return std::isfinite(n) && n >= ZoomSites::kMin - kEgal && n <= ZoomSites::kMax + kEgal; }
}  // namespace

bool ZoomSites::cleValide(const std::string& cle) {
    if (cle.empty() || cle.size() > kMaxCle) return false;
    // Host names (ASCII once internationalised), bracketed IPv6, and "scheme:" keys.
    return std::all_of(cle.begin(), cle.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' ||
               c == ':' || c == '[' || c == ']' || c == '+';
    });
}

ZoomSites::ZoomSites(fs::path fichier) : fichier_(std::move(fichier)) {
    if (fichier_.empty()) return;
    const auto octets = lireBorne(fichier_, kMaxOctets);
    if (!octets) return;
    const auto lu = ordered_json::parse(*octets, nullptr, /*allow_exceptions=*/false);
    if (!lu.is_object()) return;
    const auto sites = lu.find("sites");
    if (sites == lu.end() || !sites->is_object()) return;
    for (const auto& [cle, valeur] : sites->items()) {
        if (niveaux_.size() >= kMaxSites) break;
        if (!cleValide(cle) || !valeur.is_number()) continue;
        const double n = valeur.get<double>();
        if (!dansLesBornes(n) || std::abs(n - 1) < kEgal) continue;
        niveaux_[cle] = std::clamp(n, kMin, kMax);
    }
}

double ZoomSites::niveau(const std::string& cle) const {
    const auto it = niveaux_.find(cle);
    return it == niveaux_.end() ? 1.0 : it->get<double>();
}

void ZoomSites::fixer(const std::string& cle, double niveau) {
    if (!cleValide(cle) || !std::isfinite(niveau)) return;
    niveau = std::clamp(niveau, kMin, kMax);
    // A level of 5 was clamped to 3 just above, so a second such call ends here without a write.
    // So does 1 for a site without an entry, which niveau reports as 1.
    if (std::abs(niveau - this->niveau(cle)) < kEgal) return;
    niveaux_.erase(cle);  // to the end: the newest change
    // For a level of 1 the erase above was the whole change.
    if (std::abs(niveau - 1) >= kEgal) {
        niveaux_[cle] = niveau;
        while (niveaux_.size() > kMaxSites) niveaux_.erase(niveaux_.begin());
    }
    enregistrer();
    change.emit(cle);
}

void ZoomSites::enregistrer() const {
    if (fichier_.empty()) return;
    ordered_json tout = {{"sites", niveaux_}};
    // Keys are checked ASCII: dumping cannot throw.
    ecrireAtomique(fichier_, tout.dump(1));
}

}  // namespace sorvenia
