// The blocker's host list to rules: any list gives host names as the engine matches them, and
// a rule list that parses with one rule per host.
#include <nlohmann/json.hpp>

#include "commun.hpp"
#include "engine/logique/bloqueur.hpp"

using namespace sorvenia;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const auto hotes = Bloqueur::hotes(fuzz::texte(data, taille));
    for (const auto& h : hotes) {
        VERIFIER(!h.empty() && !h.ends_with('.'));
        for (unsigned char c : h) {
            VERIFIER((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_');
        }
        VERIFIER(Bloqueur::nomHote(h) == h);
    }
    const auto regles = nlohmann::json::parse(Bloqueur::regles(hotes), nullptr, false);
    VERIFIER(regles.is_array() && regles.size() == hotes.size());
    std::size_t total = 0;
    for (const auto& lot : Bloqueur::lots(hotes, 3)) total += lot.size();
    VERIFIER(total == hotes.size());
    return 0;
}
