/*
 * Turns the pixels of a cairo image surface back into plain colours that tests can compare.
 * `lirePixel` does the reading, and `pixelEst` builds on it with a tolerance and a readable
 * failure message. The surface must be ARGB32 and the point inside it, as neither is checked.
 */
#pragma once
// Reading back what a view painted into an image surface.

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include <cairomm/surface.h>

#include "settings/da.hpp"

namespace sorvenia::test {

struct Pixel {
    Couleur couleur;
    std::uint8_t alpha = 0;
};

inline Pixel lirePixel(const Cairo::RefPtr<Cairo::ImageSurface>& s, int x, int y) {
    // Cairo may still hold pending drawing; it must reach memory before the bytes are read
    // directly.
    s->flush();
    std::uint32_t v = 0;
    // Rows are `get_stride()` bytes apart, which may exceed four times the width.
    std::memcpy(&v, s->get_data() + y * s->get_stride() + x * 4, 4);
    const std::uint8_t a = v >> 24;
    auto canal = [a](std::uint32_t c) -> std::uint8_t {
        // Half of `a` is added to round to nearest: 64 stored at alpha 128 gives 16384 / 128 =
        // 128. Alpha 0 would divide by zero.
        return a == 0 ? 0 : static_cast<std::uint8_t>((c * 255 + a / 2) / a);  // premultiplied
    };
    return {{canal((v >> 16) & 0xff), canal((v >> 8) & 0xff), canal(v & 0xff)}, a};
}

inline Couleur lire(const Cairo::RefPtr<Cairo::ImageSurface>& s, int x, int y) { return lirePixel(s, x, y).couleur; }

// `dessus` over `dessous` at `alpha`, as cairo composes it.
inline Couleur melange(const Couleur& dessus, double alpha, const Couleur& dessous) {
    auto m = [alpha](int a, int b) { return static_cast<std::uint8_t>(a * alpha + b * (1 - alpha) + 0.5); };
    return {m(dessus.r, dessous.r), m(dessus.g, dessous.g), m(dessus.b, dessous.b)};
}

inline bool proche(const Couleur& a, const Couleur& b, int ecart = 2) {
    // The limit is inclusive: by default 100 and 102 match, 100 and 103 do not.
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.r, b.r) <= ecart && d(a.g, b.g) <= ecart && d(a.b, b.b) <= ecart;
}

inline std::string texte(const Couleur& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The pixel at (x, y) is `attendu`, within `ecart` per channel.
inline testing::AssertionResult pixelEst(const Cairo::RefPtr<Cairo::ImageSurface>& s, int x, int y,
                                         const Couleur& attendu, int ecart = 1) {
    const Couleur lu = lire(s, x, y);
    if (proche(lu, attendu, ecart)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << texte(lu) << ", expected "
                                       << texte(attendu);
}

}  // namespace sorvenia::test

