#include "views/logique/badge_zoom.hpp"

#include <algorithm>
#include <cmath>

namespace sorvenia::badge {

Rectangle cadre(double largeurChamp, double hauteurChamp, double largeurTexte) {
    const double largeur = std::ceil(largeurTexte) + 2 * kPadding;
    const double hauteur = std::min(kHauteur, hauteurChamp - 2);
    // Half the field at most: the address stays readable beside it.
    if (hauteur <= 0 || largeur > largeurChamp / 2) return {};
    return {largeurChamp - kMarge - largeur, std::round((hauteurChamp - hauteur) / 2), largeur, hauteur};
}

}  // namespace sorvenia::badge
