#pragma once
// The zoom's steps, the key a page's level is kept under, and the wheel's notches.

#include <array>
#include <string>

namespace sorvenia {

// In percent, as the menu and the address field show them.
inline constexpr std::array<int, 13> kPaliersZoom{30, 50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

enum class SensZoom { avant, arriere, reel };

// The next step up (avant), down (arriere), or 1 (reel) from `niveau` (1 = 100 %). A level
// between two steps goes to the nearer step in that direction; the ends stay where they are.
double zoomSuivant(double niveau, SensZoom sens);

// "125 %"
std::string textePourcent(double niveau);

// The key of the level of the page at `adresse`: its host, lower-case, in ASCII, port left
// out; "sorvenia:" for every internal page (they share one level of their own); the scheme and
// its colon for addresses without a host (files, about:blank). Empty for what does not parse.
std::string cleZoom(const std::string& adresse);

// Turns wheel movements into whole steps. A mouse wheel gives one unit per notch; a touchpad
// gives fractions (or pixels), added up until they make one notch. Scrolling up zooms in.
class MoletteZoom {
public:
    enum class Unite { cran, pixel };
    static constexpr double kPixelsParCran = 50;

    // The steps this movement completes: positive to zoom in, negative to zoom out.
    int ajouter(double dy, Unite unite);
    // The gesture ended: what was added and made no notch is dropped.
    void remettre() { reste_ = 0; }

private:
    double reste_ = 0;  // in notches
};

}  // namespace sorvenia
