#include "engine/logique/bloqueur.hpp"

#include <nlohmann/json.hpp>

#include "settings/json_sur.hpp"

namespace sorvenia::Bloqueur {

std::vector<std::string> hotes(std::string_view texte) {
    std::vector<std::string> liste;
    std::size_t debut = 0;
    while (debut <= texte.size()) {
        std::size_t fin = texte.find('\n', debut);
        if (fin == std::string_view::npos) fin = texte.size();
        std::string_view ligne = texte.substr(debut, fin - debut);
        const std::size_t a = ligne.find_first_not_of(" \t");
        if (a != std::string_view::npos) {
            const std::size_t b = ligne.find_last_not_of(" \t");
            ligne = ligne.substr(a, b - a + 1);
            if (ligne.front() != '#') liste.emplace_back(ligne);
        }
        debut = fin + 1;
    }
    return liste;
}

std::string echapper(std::string_view texte) {
    std::string resultat;
    resultat.reserve(texte.size() + 8);
    for (char c : texte) {
        switch (c) {
        case '\\': case '^': case '$': case '.': case '|': case '?': case '*': case '+':
        case '(': case ')': case '[': case ']': case '{': case '}': case '/':
            resultat += '\\';
            break;
        default:
            break;
        }
        resultat += c;
    }
    return resultat;
}

std::string filtre(std::string_view hote) {
    return "^https?://([^/]*\\.)?" + echapper(hote) + "[:/]";
}

std::string regles(const std::vector<std::string>& hotes) {
    nlohmann::json liste = nlohmann::json::array();
    for (const std::string& hote : hotes) {
        liste.push_back({{"trigger", {{"url-filter", filtre(hote)}}}, {"action", {{"type", "block"}}}});
    }
    return versTexte(liste);
}

}  // namespace sorvenia::Bloqueur
