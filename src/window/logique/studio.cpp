/*
 * Recognises music applications by the start of their name, whether given one name, a list or the
 * running applications. The detector sits on top: it keeps the last answer with the time of its
 * scan, and walks the applications again only when that answer is a second old.
 */
#include "window/logique/studio.hpp"

namespace sorvenia {

const std::vector<std::string>& daws() {
    static const std::vector<std::string> noms{
        "Logic Pro", "Ableton Live", "FL Studio", "REAPER",  "Cubase", "Studio One",
        "Bitwig Studio", "Pro Tools", "GarageBand", "Reason", "Live"};
    return noms;
}

std::optional<std::string> dawDe(const std::string& nom) {
    if (nom.empty()) return std::nullopt;
    // The comparison is case-sensitive: "Ableton Live 12" gives "Ableton Live", "ableton live"
    // gives nothing.
    for (const auto& daw : daws()) {
        if (daw == "Live") {
            // Too short a prefix: "Livebox" is no music application.
            if (nom == "Live") return "Ableton Live";
        } else if (nom.starts_with(daw)) {
            return daw;
        }
    }
    return std::nullopt;
}

std::optional<std::string> trouverDaw(const std::vector<std::string>& applications) {
    for (const auto& nom : applications) {
        if (auto daw = dawDe(nom)) return daw;
    }
    return std::nullopt;
}

std::optional<std::string> trouverDaw(const Applications& applications) {
    std::optional<std::string> trouve;
    applications.parcourir([&](const std::string& nom) {
        // Each name overwrites the last result, so a match returns false to end the walk before
        // another name erases it.
        trouve = dawDe(nom);
        return !trouve;
    });
    return trouve;
}

std::optional<std::string> DetecteurDaw::trouver() {
    const auto maintenant = horloge_.maintenant();
    // If the clock is set back, the elapsed time turns negative and would pass the one-second
    // test; the middle condition forces a scan instead. After a scan at 10.0 s, 10.9 reuses its
    // answer, even an empty one, and 11.0 scans again.
    const bool recent = scan_ && maintenant >= *scan_ && maintenant - *scan_ < std::chrono::seconds{1};
    if (!recent) {
        trouve_ = trouverDaw(applications_);
        scan_ = maintenant;
    }
    return trouve_;
}

std::string noticeStudio(const std::string& daw) {
    return "Mode Studio : " + daw +
           " est ouvert, les onglets cachés se libèrent vite pour lui laisser la machine.";
}

}  // namespace sorvenia
