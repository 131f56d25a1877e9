/*
 * Sizes the notice bubble from its text widths, places it in its parent, then lays out its
 * message, button and marker in the bubble's own coordinates.
 */
#include "views/logique/geometrie_bulle.hpp"

#include <algorithm>

namespace sorvenia::bulle {

double largeur(double texte, std::optional<double> action, std::optional<double> parent) {
    const double bouton = action ? *action + 40 : 0;
    // A 200-wide message with a 60-wide title gives 364. zoneAction() then starts the button at
    // 270 and zoneTexte() leaves 226, enough for the message; once the cap applies, the message
    // zone is what shrinks.
    const double voulue = texte + bouton + 64;
    const double plafond = parent ? *parent - 32 : largeurSansParent;
    // A parent narrower than its margins would give a negative width.
    return std::max(0.0, std::min(voulue, plafond));
}

Rectangle cadre(double largeurBulle, const Rectangle& parent) {
    return {parent.maxX() - largeurBulle - margeDroite, haut, largeurBulle, hauteur};
}

Rectangle zoneAction(double largeurVue, double hauteurVue, std::optional<double> action) {
    if (!action) return {};
    const double a = *action + 22;
    return {largeurVue - a - 12, 9, a, hauteurVue - 18};
}

Rectangle zoneTexte(double largeurVue, double hauteurVue, const Rectangle& action) {
    const double droite = action.vide() ? largeurVue : action.x;
    return {32, hauteurVue / 2 - 9, std::max(0.0, droite - 44), 18};
}

Rectangle marqueur(double hauteurVue) { return {16, hauteurVue / 2 - 3, 6, 6}; }

std::chrono::milliseconds duree(bool avecAction) {
    return std::chrono::milliseconds(avecAction ? 9000 : 5000);
}

}  // namespace sorvenia::bulle
