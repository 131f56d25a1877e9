#pragma once
// The windows' look that the toolkit draws for us (buttons, the address field, the menu bar),
// in the palette's colours. Installed once for the display; brought up to date when the accent
// colour changes.

#include "settings/da.hpp"

namespace sorvenia {

// Installs the style on the default display, or refreshes it with these accent colours.
void majStyle(const Teintes& teintes);

}  // namespace sorvenia
