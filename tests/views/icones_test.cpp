/*
 * Checks how a browser symbol becomes coloured pixels: the symbol maps to an icon name, a lookup
 * turns name and pixel size into a resource path, and Icones loads that image and paints it in the
 * requested colour. The fixture wraps the program's own lookup so that its questions are recorded,
 * which lets tests see both the size requested and whether the cache answered instead. Other tests
 * swap in lookups that return useless paths, or read the shipped images directly from the
 * resources. Painted results are judged pixel by pixel on transparent surfaces, where a nonzero
 * alpha means ink.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <vector>

#include <unistd.h>

#include <gio/gio.h>

#include <gtkmm/init.h>

#include "views/icones.hpp"
#include "views/pixels.hpp"

namespace sorvenia {
namespace {

// The program's own lookup, each question noted.
struct ChercheurNote {
    // Held by pointer so that copies of this functor write to the same list; the list must outlive
    // them all.
    std::vector<std::pair<std::string, int>>* demandes;
    std::string operator()(const std::string& nom, int pixels) const {
        demandes->emplace_back(nom, pixels);
        return Icones::duProgramme()(nom, pixels);
    }
};

// A shipped image read back as the toolkit reads it: a PNG in the program's resources.
Cairo::RefPtr<Cairo::ImageSurface> lireRessource(const std::string& chemin) {
    // A missing resource gives an empty pointer, which callers assert on before reading pixels.
    GBytes* octets = g_resources_lookup_data(chemin.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!octets) return {};
    gsize n = 0;
    const auto* d = static_cast<const unsigned char*>(g_bytes_get_data(octets, &n));
    // The bytes are copied because the pointer obtained above belongs to the GBytes released on
    // the next line.
    std::string lu(reinterpret_cast<const char*>(d), n);
    g_bytes_unref(octets);
    std::size_t pos = 0;
    // Cairo asks for exactly l bytes at a time and finishes reading before this call returns, so
    // capturing the locals by reference holds. A request beyond the end is an error rather than a
    // short read; pos never passes the size, so the subtraction cannot wrap.
    return Cairo::ImageSurface::create_from_png_stream([&](unsigned char* dest, unsigned int l) {
        if (l > lu.size() - pos) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(dest, lu.data() + pos, l);
        pos += l;
        return CAIRO_STATUS_SUCCESS;
    });
}

// GoogleTest builds a new fixture for each test, so each starts with an empty list and its own
// Icones. The list is declared first because members are destroyed in reverse order: it is still
// there while icones goes away.
class IconesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Gtk::init_gtkmm_internals(); }
    std::vector<std::pair<std::string, int>> demandes;
    Icones icones{ChercheurNote{&demandes}};

    // Paints one symbol at (10, 10) on a transparent square of 40 points. The context is scaled
    // and the same scale is passed on, so the box stays in points while the image can be chosen in
    // device pixels. The empty margin around the box is what reveals ink drawn outside it.
    Cairo::RefPtr<Cairo::ImageSurface> peindre(std::string_view symbole, int echelle = 1, int taille = 14,
                                               const Couleur& couleur = DA::cendre) {
        auto s = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 40 * echelle, 40 * echelle);
        auto cr = Cairo::Context::create(s);
        cr->scale(echelle, echelle);
        const double cote = taille;
        icones.dessiner(cr, symbole, {10, 10, cote, cote}, taille, couleur, echelle);
        return s;
    }
};

TEST(NomIcone, EveryBrowserSymbolHasANameOfItsOwn) {
    for (const char* s : {"globe", "gearshape", "clock.arrow.circlepath", "clock", "chevron.left", "chevron.right",
                          "chevron.up", "chevron.down", "arrow.clockwise", "xmark", "star", "star.fill", "shield",
                          "shield.fill", "waveform", "magnifyingglass", "arrow.down.circle"})
        EXPECT_FALSE(nomIcone(s).empty()) << s;
    // The list above also has 17 entries, so a symbol added to the table alone fails here until
    // the list is extended.
    EXPECT_EQ(tableIcones().size(), 17u);
    EXPECT_EQ(nomIcone("gearshape"), "sorvenia-gearshape-symbolic");
    EXPECT_TRUE(nomIcone("inconnu").empty());
    // A desktop theme's icon of the same name would stand in for ours in the toolbar's buttons.
    for (const auto& [symbole, nom] : tableIcones()) {
        EXPECT_TRUE(nom.starts_with("sorvenia-") && nom.ends_with("-symbolic")) << nom;
        // The count includes the entry itself, so 1 means that no other symbol shares its name.
        EXPECT_EQ(std::count_if(tableIcones().begin(), tableIcones().end(),
                                [&](const auto& e) { return e.second == nom; }),
                  1)
            << nom;
    }
}

// Every symbol, at the views' size and the buttons', on ordinary and high-density displays:
// an image of the program's own at exactly those pixels, drawn in the colour asked, inside its box.
TEST_F(IconesTest, EverySymbolIsShippedAtEachSizeAndScaleAndTakesTheColour) {
    // Differs from the helper's default colour and has three distinct channels, so an ignored
    // colour or swapped channels would show.
    const Couleur rouge{220, 40, 60};
    struct Cas {
        int taille, echelle;
        std::string_view dossier;
    };
    // The pixel sizes are 14, 28, 16 and 32. The last must come from the 32x32 folder, although a
    // 16x16@2 folder exists too.
    for (const Cas c : {Cas{14, 1, "/14x14/"}, Cas{14, 2, "/14x14@2/"}, Cas{16, 1, "/16x16/"}, Cas{16, 2, "/32x32/"}}) {
        for (const auto& [symbole, nom] : tableIcones()) {
            SCOPED_TRACE(std::string(symbole) + " " + std::to_string(c.taille) + "@" + std::to_string(c.echelle));
            const int pixels = c.taille * c.echelle;
            const std::string chemin = Icones::duProgramme()(std::string(nom), pixels);
            ASSERT_TRUE(chemin.starts_with(std::string(kRessourcesSymboles) + std::string(c.dossier))) << chemin;
            auto png = lireRessource(chemin);
            ASSERT_TRUE(png);
            EXPECT_EQ(png->get_width(), pixels);
            EXPECT_EQ(png->get_height(), pixels);

            auto s = peindre(symbole, c.echelle, c.taille, rouge);
            int encre = 0;
            for (int y = 0; y < s->get_height(); ++y)
                for (int x = 0; x < s->get_width(); ++x) {
                    const auto p = test::lirePixel(s, x, y);
                    if (p.alpha == 0) continue;
                    // The box's edge in device pixels: at scale 2, a 14-point symbol may cover 20
                    // to 47.
                    const int bord = 10 * c.echelle;
                    EXPECT_TRUE(x >= bord && x < bord + pixels && y >= bord && y < bord + pixels)
                        << "ink outside the box at " << x << "," << y;
                    // Cairo stores channels premultiplied in eight bits, so at low alpha the
                    // colour is rounded too coarsely to compare within 3.
                    if (p.alpha > 200) {
                        ++encre;
                        EXPECT_TRUE(test::proche(p.couleur, rouge, 3)) << test::texte(p.couleur);
                    }
                }
            // Requires more nearly opaque pixels than one full row of the image holds, so at least
            // 15 for a 14-pixel symbol.
            EXPECT_GT(encre, pixels) << "hardly any ink";
        }
    }
}

// The toolkit reads the foreground from black and the state colours from the other channels:
// a shipped image in any colour but black would come out in a warning's or an error's colour.
TEST(SymbolesLivres, DrawnInTheToolkitsSymbolicEncoding) {
    for (const auto& [symbole, nom] : tableIcones())
        for (const char* dossier : {"16x16", "16x16@2", "32x32"}) {
            // Builds the path by hand, without the program's lookup, so an image is checked even
            // if the lookup would prefer another folder.
            const std::string chemin =
                std::string(kRessourcesSymboles) + '/' + dossier + "/actions/" + std::string(nom) + ".symbolic.png";
            auto png = lireRessource(chemin);
            ASSERT_TRUE(png) << chemin;
            int opaques = 0;
            for (int y = 0; y < png->get_height(); ++y)
                for (int x = 0; x < png->get_width(); ++x) {
                    const auto p = test::lirePixel(png, x, y);
                    if (p.alpha == 0) continue;
                    opaques += p.alpha > 200;
                    // Checked at any nonzero alpha, since black stays exactly zero when
                    // premultiplied. The assertion ends the test at the first wrong pixel instead
                    // of reporting each one.
                    ASSERT_EQ(DA::triplet(p.couleur), DA::triplet(Couleur{0, 0, 0})) << chemin << " " << x << "," << y;
                }
            // A fully transparent image would pass the loop above without a single comparison.
            EXPECT_GT(opaques, 10) << chemin;
        }
}

TEST_F(IconesTest, TintedWithTheColourAndCentredInTheBox) {
    auto s = peindre("gearshape");
    // Asserted rather than expected, because the next line indexes the list.
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes[0], (std::pair<std::string, int>{"sorvenia-gearshape-symbolic", 14}));
    int encre = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const auto p = test::lirePixel(s, x, y);
            if (p.alpha == 0) continue;
            EXPECT_TRUE(x >= 10 && x < 24 && y >= 10 && y < 24) << "ink outside the box at " << x << "," << y;
            if (p.alpha > 200) {  // the theme's own grey is gone
                ++encre;
                EXPECT_TRUE(test::proche(p.couleur, DA::cendre, 3)) << test::texte(p.couleur);
            }
        }
    EXPECT_GT(encre, 20);
    peindre("gearshape");
    // The second painting uses a new surface but the same symbol, size, colour and scale; the
    // count would be 2 if the lookup had been asked again.
    EXPECT_EQ(demandes.size(), 1u);  // cached
}

TEST_F(IconesTest, SharpOnAHighDensityDisplay) {
    auto s = peindre("globe", 2);
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes[0].second, 28);  // rasterised at device pixels, still drawn 14 points wide
    int encre = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (test::lirePixel(s, x, y).alpha > 0) {
                ++encre;
                // The box of 14 points at 10 becomes 28 device pixels from 20, so ink must end
                // before 48.
                EXPECT_TRUE(x >= 20 && x < 48 && y >= 20 && y < 48) << x << "," << y;
            }
    EXPECT_GT(encre, 40);
}

// All the failing cases draw on one shared surface, which must still be fully transparent at the
// end.
TEST_F(IconesTest, UnknownSymbolOrMissingIconDrawsNothing) {
    Icones sansTheme([](const std::string&, int) { return std::string{}; });
    auto s = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 40, 40);
    auto cr = Cairo::Context::create(s);
    sansTheme.dessiner(cr, "globe", {10, 10, 14, 14}, 14, DA::cendre);
    // Goes through the recording lookup on purpose: the empty list checked below shows that an
    // unknown symbol is rejected before any lookup.
    icones.dessiner(cr, "inconnu", {10, 10, 14, 14}, 14, DA::cendre);
    Icones illisible([](const std::string&, int) { return std::string("/nonexistent/icon.svg"); });
    illisible.dessiner(cr, "globe", {10, 10, 14, 14}, 14, DA::cendre);
    // A readable image outside the program is not one of its symbols either.
    const auto dehors = std::filesystem::temp_directory_path() / ("sorvenia-icone-" + std::to_string(getpid()) + ".png");
    {
        auto plein = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 14, 14);
        auto c = Cairo::Context::create(plein);
        // Painting with the default source gives opaque black, so this image would leave visible
        // ink if it were accepted. It has exactly the requested size, which rules out a size
        // mismatch as the reason for drawing nothing.
        c->paint();
        plein->write_to_png(dehors.string());
    }
    for (const std::string& ailleurs :
         {dehors.string(), std::string("resource:///fr/sorvenia/symboles/14x14/actions/x.png"),
          std::string("/org/gtk/libgtk/icons/16x16/actions/go-next-symbolic.symbolic.png")}) {
        // The path is captured by reference, which holds because this Icones lives only for one
        // turn of the loop.
        Icones etranger([&](const std::string&, int) { return ailleurs; });
        etranger.dessiner(cr, "globe", {10, 10, 14, 14}, 14, DA::cendre);
    }
    // Removed only after the loop; any earlier, the first path would merely test a missing file
    // again.
    std::filesystem::remove(dehors);
    EXPECT_TRUE(demandes.empty());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(test::lirePixel(s, x, y).alpha, 0);
}

}  // namespace
}  // namespace sorvenia
