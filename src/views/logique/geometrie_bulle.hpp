#pragma once
// Geometry of the notice bubble, from the measured widths of its texts.

#include <chrono>
#include <optional>

#include "views/logique/rectangle.hpp"

namespace sorvenia::bulle {

inline constexpr double hauteur = 46;
inline constexpr double haut = 98;          // 14 below the 84 points of strip and toolbar
inline constexpr double margeDroite = 16;
inline constexpr double largeurSansParent = 768;

// `texte`: the message's width (13, regular); `action`: the button title's width (13,
// medium), absent without a button; `parent`: the parent's width when there is one.
double largeur(double texte, std::optional<double> action, std::optional<double> parent);

// Frame in the parent: right margin 16, 98 from the top; size unchanged.
Rectangle cadre(double largeurBulle, const Rectangle& parent);

// The button (empty without one): `action` is the title's measured width.
Rectangle zoneAction(double largeurVue, double hauteurVue, std::optional<double> action);
Rectangle zoneTexte(double largeurVue, double hauteurVue, const Rectangle& zoneAction);
Rectangle marqueur(double hauteurVue);

// How long a notice stays before fading out by itself.
std::chrono::milliseconds duree(bool avecAction);

}  // namespace sorvenia::bulle
