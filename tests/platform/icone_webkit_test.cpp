// The engine's icons made into the browser's: reduced once on a worker, their proportions
// kept, and past any icon's size not read at all; and as a PNG for the internal pages.

#include "platform/icone_webkit.hpp"

#include <optional>
#include <string>

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include "interfaces/gobjet.hpp"
#include "support/attente.hpp"

namespace sorvenia {
namespace {

// A texture of `l` × `h` opaque pixels of `argb`.
GObjet<GdkTexture> texture(int l, int h, std::uint32_t argb) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(l) * static_cast<std::size_t>(h), argb);
    OctetsG octets(g_bytes_new(pixels.data(), pixels.size() * 4));
    return GObjet<GdkTexture>::adopter(gdk_memory_texture_new(l, h, GDK_MEMORY_DEFAULT, octets.get(), l * 4));
}

IconeSite reduite(GdkTexture* t) {
    bool recue = false;
    IconeSite icone;
    reduireIcone(t, [&](IconeSite i) {
        icone = std::move(i);
        recue = true;
    });
    EXPECT_TRUE(test::attendre([&] { return recue; }));
    return icone;
}

TEST(IconeWebkit, ReduiteUneFoisEnGardantSesProportions) {
    struct Cas {
        int l, h;
        std::optional<Dimensions> attendu;
    };
    const Cas cas[] = {
        {16, 16, Dimensions{16, 16}},
        {200, 100, Dimensions{64, 32}},
        {4096, 1, Dimensions{64, 1}},
        {4097, 1, std::nullopt},  // no icon is that large: a page's attempt
        {1, 4097, std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.l) + "x" + std::to_string(c.h));
        auto t = texture(c.l, c.h, 0xff2050e0u);
        const IconeSite i = reduite(t.get());
        if (!c.attendu) {
            EXPECT_EQ(i, nullptr);
            continue;
        }
        ASSERT_NE(i, nullptr);
        EXPECT_EQ((Dimensions{i->largeur, i->hauteur}), *c.attendu);
        ASSERT_EQ(i->pixels.size(), static_cast<std::size_t>(i->largeur * i->hauteur));
        EXPECT_EQ(i->pixels[i->pixels.size() / 2], 0xff2050e0u);
    }
    EXPECT_EQ(reduite(nullptr), nullptr);
}

TEST(IconeWebkit, UnPngCarreDeLaTailleDemandee) {
    auto t = texture(100, 50, 0xffe02020u);
    std::optional<std::string> png;
    bool recu = false;
    encoderIcone(t.get(), 48, [&](std::optional<std::string> p) {
        png = std::move(p);
        recu = true;
    });
    ASSERT_TRUE(test::attendre([&] { return recu; }));
    ASSERT_TRUE(png);
    OctetsG octets(g_bytes_new(png->data(), png->size()));
    GError* erreur = nullptr;
    auto lue = GObjet<GdkTexture>::adopter(gdk_texture_new_from_bytes(octets.get(), &erreur));
    ErreurG garde(erreur);
    ASSERT_TRUE(lue) << (erreur ? erreur->message : "");
    ASSERT_EQ(gdk_texture_get_width(lue.get()), 48);
    ASSERT_EQ(gdk_texture_get_height(lue.get()), 48);
    std::vector<std::uint32_t> pixels(48 * 48);
    gdk_texture_download(lue.get(), reinterpret_cast<guchar*>(pixels.data()), 48 * 4);
    EXPECT_EQ(pixels[24 * 48 + 24], 0xffe02020u);  // the middle: the icon
    EXPECT_EQ(pixels[2 * 48 + 24] >> 24, 0u);       // above it: empty, the square letterboxed

    bool refuse = false;
    auto geante = texture(5000, 1, 0xff000000u);
    encoderIcone(geante.get(), 48, [&](std::optional<std::string> p) { refuse = !p; });
    EXPECT_TRUE(refuse);
}

}  // namespace
}  // namespace sorvenia
