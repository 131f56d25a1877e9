#include "engine/logique/orthographe.hpp"

namespace sorvenia {

std::vector<std::string> languesOrthographe(const std::vector<std::string>& nomsLocale) {
    std::vector<std::string> langues{"fr_FR"};
    for (const std::string& nom : nomsLocale) {
        // "de_DE.UTF-8@euro" → "de_DE"; the first name that says a language and a country.
        std::string langue = nom.substr(0, nom.find_first_of(".@"));
        if (langue == "C" || langue == "POSIX" || langue.empty()) continue;
        if (langue.find('_') == std::string::npos) continue;
        if (langue.starts_with("fr_")) break;  // a French user: French is there already
        langues.push_back(langue);
        break;
    }
    return langues;
}

}  // namespace sorvenia
