#include "window/logique/studio.hpp"

namespace sorvenia {

const std::vector<std::string>& daws() {
    static const std::vector<std::string> noms{
        "Logic Pro", "Ableton Live", "FL Studio", "REAPER",  "Cubase", "Studio One",
        "Bitwig Studio", "Pro Tools", "GarageBand", "Reason", "Live"};
    return noms;
}

std::optional<std::string> trouverDaw(const std::vector<std::string>& applications) {
    for (const auto& nom : applications) {
        if (nom.empty()) continue;
        for (const auto& daw : daws()) {
            if (daw == "Live") {
                // Too short a prefix: "Livebox" is no music application.
                if (nom == "Live") return "Ableton Live";
            } else if (nom.starts_with(daw)) {
                return daw;
            }
        }
    }
    return std::nullopt;
}

std::string noticeStudio(const std::string& daw) {
    return "Mode Studio : " + daw +
           " est ouvert, les onglets cachés se libèrent vite pour lui laisser la machine.";
}

}  // namespace sorvenia
