/*
 * Turns an accent written as "#rrggbb" into three related colours and supplies the list of accents
 * on offer. The text is checked, split into channels, converted to hue, saturation and lightness,
 * and rebuilt three times at bounded lightness, so a very dark or very pale accent still gives
 * usable shades. The functions keep no state except the constant accent list.
 */
#include "settings/da.hpp"

#include <algorithm>
#include <cmath>

#include "settings/reglages.hpp"

namespace sorvenia::DA {
namespace {

// std::round rounds halves away from zero, as the palette wants.
std::uint8_t octet(double composante) {
    const double v = std::round(composante * 255.0);
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

// Expects h in [0, 360), s and l in [0, 1]. c is the spread between strongest and weakest channel,
// and m lifts all three to reach l.
Couleur depuisTsl(double h, double s, double l) {
    const double c = (1.0 - std::fabs(2.0 * l - 1.0)) * s;
    const double x = c * (1.0 - std::fabs(std::fmod(h / 60.0, 2.0) - 1.0));
    const double m = l - c / 2.0;
    double r1, g1, b1;
    if (h < 60) { r1 = c; g1 = x; b1 = 0; }
    else if (h < 120) { r1 = x; g1 = c; b1 = 0; }
    else if (h < 180) { r1 = 0; g1 = c; b1 = x; }
    else if (h < 240) { r1 = 0; g1 = x; b1 = c; }
    else if (h < 300) { r1 = x; g1 = 0; b1 = c; }
    else { r1 = c; g1 = 0; b1 = x; }
    return {octet(r1 + m), octet(g1 + m), octet(b1 + m)};
}

bool hexValide(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') return false;
    return std::all_of(hex.begin() + 1, hex.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

std::string minuscules(std::string texte) {
    for (char& c : texte) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return texte;
}

}  // namespace

Teintes teintes(const Reglages& reglages) { return teintes(reglages.s("Accent").value_or("")); }

Teintes teintes(const std::string& hex) {
    // The initial accent skips the formula, which would give its light tint a red of 247 instead
    // of the fixed 255. Past this check stoul sees exactly six hex digits, so it cannot throw.
    if (minuscules(hex) == "#e5384a" || !hexValide(hex)) return {};
    const unsigned long v = std::stoul(hex.substr(1), nullptr, 16);
    const double r = static_cast<double>((v >> 16) & 0xFF) / 255.0;
    const double g = static_cast<double>((v >> 8) & 0xFF) / 255.0;
    const double b = static_cast<double>(v & 0xFF) / 255.0;

    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2.0;
    const double d = max - min;
    double h = 0.0;
    double s = 0.0;
    if (d > 0) {
        s = d / (1.0 - std::fabs(2.0 * l - 1.0));
        double sixiemes;
        if (max == r) sixiemes = std::fmod((g - b) / d, 6.0);
        else if (max == g) sixiemes = (b - r) / d + 2.0;
        else sixiemes = (r - g) / d + 4.0;
        // Red-led hues with more blue than green come out negative: "#e64aa8" gives about -36,
        // brought to 324 here.
        h = std::fmod(sixiemes * 60.0 + 360.0, 360.0);
        // Near-greys become pure grey; anything else is held within 0.55 to 0.9.
        if (s < 0.08) {
            s = 0.0;
        } else {
            s = std::min(s, 0.9);
            if (s < 0.55) s = 0.55;
        }
    }
    return {depuisTsl(h, s, std::max(std::min(l, 0.62), 0.5)),
            depuisTsl(h, s > 0 ? std::min(s + 0.1, 1.0) : 0.0, 0.76),
            depuisTsl(h, s, 0.26)};
}

std::string triplet(const Couleur& couleur) {
    return std::to_string(couleur.r) + ", " + std::to_string(couleur.g) + ", " +
           std::to_string(couleur.b);
}

const std::vector<Accent>& accents() {
    static const std::vector<Accent> liste = {
        {"#e5384a", "Braise"},   {"#ff6a3d", "Corail"}, {"#e8b33a", "Or"},
        {"#22c28a", "Émeraude"}, {"#2bb8d6", "Lagon"},  {"#3d7bff", "Océan"},
        {"#8b5cf6", "Améthyste"}, {"#e64aa8", "Fuchsia"}, {"#a3a3a3", "Acier"},
    };
    return liste;
}

}  // namespace sorvenia::DA
