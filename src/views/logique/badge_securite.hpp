#pragma once
// Where the address field marks how far the page can be trusted: at its left end, before the
// address, a padlock for a secure page or the words "Non sécurisé"; before them a red dot while
// the page films, records or shares the screen, as its tab shows.

#include <optional>
#include <string>

#include "interfaces/vue_web.hpp"
#include "views/logique/rectangle.hpp"

namespace sorvenia::badge_securite {

inline constexpr double kMarge = 8;     // from the field's left edge
inline constexpr double kEcart = 6;     // between the mark and the address
inline constexpr double kCadenas = 12;  // the padlock's side
inline constexpr double kPoint = 8;     // the capture dot's diameter
inline constexpr double kApresPoint = 6;  // between the dot and the mark

// The words shown, if any (none for a secure page, which shows only the padlock).
std::optional<std::string> texte(Securite securite);

// In the field's coordinates, `largeurTexte` wide for the words (ignored for the padlock), the
// dot first when `capture`; empty for nothing to show or a field too narrow to keep some
// address beside it.
Rectangle cadre(Securite securite, bool capture, double largeurChamp, double hauteurChamp, double largeurTexte);

}  // namespace sorvenia::badge_securite
