#pragma once
// The windows' look that the toolkit draws for us (buttons, the address field, the menu bar),
// in the palette's colours. Installed once for the display; brought up to date when the accent
// colour changes.

namespace sorvenia {

// Installs the style on the default display, or refreshes it with the current accents.
void majStyle();

}  // namespace sorvenia
