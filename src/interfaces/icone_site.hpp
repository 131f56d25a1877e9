#pragma once
// A site's icon as it crosses the seams: decoded and scaled down once by the platform, then
// shared and never changed, so that drawing it costs a small copy whatever the site sent.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace sorvenia {

struct ImageIcone {
    int largeur = 0;
    int hauteur = 0;
    // Premultiplied ARGB, one 32-bit word a pixel in the machine's byte order (cairo's
    // ARGB32), row after row with no padding.
    std::vector<std::uint32_t> pixels;
};

using IconeSite = std::shared_ptr<const ImageIcone>;

// The largest side kept of an icon: 16 points on a display of scale 4, 32 on scale 2.
inline constexpr int kCoteIcone = 64;

struct Dimensions {
    int largeur = 0;
    int hauteur = 0;
    friend bool operator==(const Dimensions&, const Dimensions&) = default;
};

// The size an icon of `largeur` × `hauteur` is kept at: its proportions, its longest side at
// most `cote`, never enlarged, never below one pixel; zero for an empty or negative one.
inline Dimensions reduire(int largeur, int hauteur, int cote = kCoteIcone) {
    if (largeur <= 0 || hauteur <= 0 || cote <= 0) return {};
    const int grand = std::max(largeur, hauteur);
    if (grand <= cote) return {largeur, hauteur};
    auto mettre = [&](int n) {
        return std::max(1, static_cast<int>((static_cast<std::int64_t>(n) * cote + grand / 2) / grand));
    };
    return {mettre(largeur), mettre(hauteur)};
}

}  // namespace sorvenia
