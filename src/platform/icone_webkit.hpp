#pragma once
// The engine's icons (GdkTexture) made into the browser's: read and scaled once on a worker
// thread, so that neither a huge icon nor many of them hold the main loop.

#include <functional>
#include <optional>
#include <string>

#include "interfaces/icone_site.hpp"

typedef struct _GdkTexture GdkTexture;

namespace sorvenia {

// The icon reduced to at most `kCoteIcone` pixels a side. `fin` runs once on the main loop:
// with none for a texture of no pixels or past any icon's size (a page's attempt, not an
// icon: nothing of it is read).
void reduireIcone(GdkTexture* texture, std::function<void(IconeSite)> fin);

// The icon as a PNG `taille` pixels square, its proportions kept; nothing for the same
// textures as above. `fin` runs once on the main loop.
void encoderIcone(GdkTexture* texture, int taille, std::function<void(std::optional<std::string>)> fin);

}  // namespace sorvenia
