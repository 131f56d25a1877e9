#pragma once
// The palette: seven fixed colours, three accent colours derived from the chosen accent,
// and the accents offered on the settings page. Plain sRGB values: no GTK type here. The
// accent in force is the "Accent" setting; nothing else keeps it.

#include <cstdint>
#include <string>
#include <vector>

namespace sorvenia {

struct Couleur {
    std::uint8_t r = 0, g = 0, b = 0;
    double rouge() const { return r / 255.0; }
    double vert() const { return g / 255.0; }
    double bleu() const { return b / 255.0; }
    friend bool operator==(const Couleur&, const Couleur&) = default;
};

class Reglages;

// The three colours derived from an accent; by default, those of the initial accent.
struct Teintes {
    Couleur braise{229, 56, 74};
    Couleur braiseClaire{255, 142, 154};
    Couleur sang{122, 13, 28};
    friend bool operator==(const Teintes&, const Teintes&) = default;
};

namespace DA {

inline constexpr Couleur nuit{9, 8, 10};
inline constexpr Couleur fond{18, 16, 18};
inline constexpr Couleur survol{30, 24, 27};
inline constexpr Couleur filet{41, 34, 37};
inline constexpr Couleur brume{244, 236, 236};
inline constexpr Couleur cendre{168, 147, 154};
inline constexpr Couleur eteint{125, 106, 110};
// What cameras and microphones light while they record, whatever the accent: a capturing
// page's mark, in its tab and in the address field.
inline constexpr Couleur capture{235, 64, 52};

// The colours of "#rrggbb"; anything invalid, and the default accent itself, gives the
// initial colours.
Teintes teintes(const std::string& hex);
// The colours of the accent the settings hold.
Teintes teintes(const Reglages& reglages);

// "229, 56, 74"
std::string triplet(const Couleur& couleur);

struct Accent {
    std::string hex;
    std::string nom;
};
const std::vector<Accent>& accents();

}  // namespace DA
}  // namespace sorvenia
