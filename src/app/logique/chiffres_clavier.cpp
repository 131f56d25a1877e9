#include "app/logique/chiffres_clavier.hpp"

#include <algorithm>

namespace sorvenia {

std::vector<std::string> raccourcisAvecChiffres(const std::vector<std::string>& raccourcis,
                                                const TouchesChiffres& touches, const std::set<std::string>& pris) {
    std::vector<std::string> tous = raccourcis;
    for (const auto& r : raccourcis) {
        const auto fin = r.rfind('>');
        const std::string modificateurs = fin == std::string::npos ? std::string() : r.substr(0, fin + 1);
        const std::string touche = r.substr(modificateurs.size());
        if (modificateurs.empty() || touche.size() != 1 || touche[0] < '0' || touche[0] > '9') continue;
        if (modificateurs.find("<Shift>") != std::string::npos) continue;
        const auto t = touches.find(touche[0]);
        if (t == touches.end()) continue;
        for (const auto& nom : t->second) {
            std::string jumeau = modificateurs + nom;
            if (pris.count(jumeau) || std::find(tous.begin(), tous.end(), jumeau) != tous.end()) continue;
            tous.push_back(std::move(jumeau));
        }
    }
    return tous;
}

}  // namespace sorvenia
