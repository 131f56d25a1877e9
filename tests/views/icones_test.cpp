#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <gtkmm/init.h>

#include "views/icones.hpp"
#include "views/pixels.hpp"

namespace sorvenia {
namespace {

// Finds icons straight in the installed Adwaita theme, without a display.
struct ChercheurAdwaita {
    std::vector<std::pair<std::string, int>>* demandes;
    std::string operator()(const std::string& nom, int taille) const {
        demandes->emplace_back(nom, taille);
        const std::filesystem::path racine = "/usr/share/icons/Adwaita/scalable";
        std::error_code e;
        for (auto it = std::filesystem::recursive_directory_iterator(racine, e);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            if (it->path().filename() == nom + ".svg") return it->path();
        return {};
    }
};

class IconesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Gtk::init_gtkmm_internals(); }
    std::vector<std::pair<std::string, int>> demandes;
    Icones icones{ChercheurAdwaita{&demandes}};

    Cairo::RefPtr<Cairo::ImageSurface> peindre(std::string_view symbole, int echelle = 1) {
        auto s = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 40 * echelle, 40 * echelle);
        auto cr = Cairo::Context::create(s);
        cr->scale(echelle, echelle);
        icones.dessiner(cr, symbole, {10, 10, 14, 14}, 14, DA::cendre, echelle);
        return s;
    }
};

TEST(NomIcone, EveryBrowserSymbolHasAThemeIcon) {
    for (const char* s : {"globe", "gearshape", "clock.arrow.circlepath", "clock", "chevron.left", "chevron.right",
                          "chevron.up", "chevron.down", "arrow.clockwise", "xmark", "star", "star.fill", "shield",
                          "shield.fill", "waveform", "magnifyingglass", "arrow.down.circle"})
        EXPECT_FALSE(nomIcone(s).empty()) << s;
    EXPECT_EQ(tableIcones().size(), 17u);
    EXPECT_EQ(nomIcone("gearshape"), "emblem-system-symbolic");
    EXPECT_TRUE(nomIcone("inconnu").empty());
}

TEST_F(IconesTest, TintedWithTheColourAndCentredInTheBox) {
    if (!std::filesystem::exists("/usr/share/icons/Adwaita/scalable")) GTEST_SKIP() << "no Adwaita theme";
    auto s = peindre("gearshape");
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes[0], (std::pair<std::string, int>{"emblem-system-symbolic", 14}));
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
    EXPECT_EQ(demandes.size(), 1u);  // cached
}

TEST_F(IconesTest, SharpOnAHighDensityDisplay) {
    if (!std::filesystem::exists("/usr/share/icons/Adwaita/scalable")) GTEST_SKIP() << "no Adwaita theme";
    auto s = peindre("globe", 2);
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes[0].second, 28);  // rasterised at device pixels, still drawn 14 points wide
    int encre = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (test::lirePixel(s, x, y).alpha > 0) {
                ++encre;
                EXPECT_TRUE(x >= 20 && x < 48 && y >= 20 && y < 48) << x << "," << y;
            }
    EXPECT_GT(encre, 40);
}

TEST_F(IconesTest, UnknownSymbolOrMissingIconDrawsNothing) {
    Icones sansTheme([](const std::string&, int) { return std::string{}; });
    auto s = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 40, 40);
    auto cr = Cairo::Context::create(s);
    sansTheme.dessiner(cr, "globe", {10, 10, 14, 14}, 14, DA::cendre);
    icones.dessiner(cr, "inconnu", {10, 10, 14, 14}, 14, DA::cendre);
    Icones illisible([](const std::string&, int) { return std::string("/nonexistent/icon.svg"); });
    illisible.dessiner(cr, "globe", {10, 10, 14, 14}, 14, DA::cendre);
    EXPECT_TRUE(demandes.empty());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(test::lirePixel(s, x, y).alpha, 0);
}

}  // namespace
}  // namespace sorvenia
