#pragma once
// Where the address field draws its zoom badge: a pill at its right end, as wide as its text.

#include "views/logique/rectangle.hpp"

namespace sorvenia::badge {

inline constexpr double kMarge = 5;       // from the field's right edge
inline constexpr double kPadding = 8;     // either side of the text
inline constexpr double kHauteur = 20;

// In the field's coordinates; empty when the field is too small to hold it beside some text.
Rectangle cadre(double largeurChamp, double hauteurChamp, double largeurTexte);

}  // namespace sorvenia::badge
