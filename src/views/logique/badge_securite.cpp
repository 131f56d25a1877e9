/*
 * Works out the words and the rectangle of the security mark from plain numbers, with no drawing
 * or state.
 */
#include "views/logique/badge_securite.hpp"

#include <cmath>

namespace sorvenia::badge_securite {

std::optional<std::string> texte(Securite securite) {
    if (securite == Securite::nonSure) return "Non sécurisé";
    return std::nullopt;
}

Rectangle cadre(Securite securite, bool capture, double largeurChamp, double hauteurChamp, double largeurTexte) {
    if (securite == Securite::aucune && !capture) return {};
    // With words 70.2 wide and a capture, the width is 71 + 8 + 6 = 85; with the margin that makes
    // 93, so the field must be at least 279 wide.
    double largeur = securite == Securite::sure ? kCadenas : securite == Securite::aucune ? 0 : std::ceil(largeurTexte);
    if (capture) largeur += kPoint + (securite == Securite::aucune ? 0 : kApresPoint);
    const double hauteur = std::min(kCadenas + 4, hauteurChamp - 2);
    // A third of the field at most: the address stays readable beside it.
    if (hauteur <= 0 || largeur + kMarge > largeurChamp / 3) return {};
    return {kMarge, std::round((hauteurChamp - hauteur) / 2), largeur, hauteur};
}

}  // namespace sorvenia::badge_securite
