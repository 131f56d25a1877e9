#include <gtest/gtest.h>

#include <gtkmm/init.h>

#include "settings/da.hpp"
#include "views/dessin_bandeau.hpp"
#include "views/icones.hpp"
#include "views/logique/geometrie_bandeau.hpp"
#include "views/pixels.hpp"

namespace sorvenia {
namespace {

using namespace bandeau;
using test::lire;
using test::pixelEst;

class DessinBandeau : public testing::Test {
protected:
    static void SetUpTestSuite() { Gtk::init_gtkmm_internals(); }  // Pango's C++ wrappers; no display

    Cairo::RefPtr<Cairo::ImageSurface> peindre(const SceneBandeau& scene) {
        // The 20 extra rows hold what reaches below the strip: the active tab's background box,
        // for one, ends at y 50 on a strip 40 high.
        auto s = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, static_cast<int>(scene.largeur),
                                             static_cast<int>(scene.hauteur) + 20);
        dessinerBandeau(Cairo::Context::create(s), scene);
        return s;
    }
    // Three tabs in 1000 points: 232 wide each, from x 80.
    SceneBandeau trois() {
        SceneBandeau s;
        s.largeur = 1000;
        // The last flag marks the active tab, here Bravo. The one before it, set on Charlie, gives
        // the title its faded colour.
        s.tuiles = {{"https://a.test/", "Alpha", false, false, false},
                    {"https://b.test/", "Bravo", false, false, true},
                    {"https://c.test/", "Charlie", false, true, false}};
        return s;
    }
    // Must describe the same strip as `trois()`: the width and tab count set there, and a height
    // of 40 equal to the scene's default `hauteur`.
    const Geometrie g{1000, 40, 3};

    // The brightest pixel within `zone`.
    static Couleur plusClair(const Cairo::RefPtr<Cairo::ImageSurface>& s, const Rectangle& zone) {
        Couleur meilleur;
        for (int y = static_cast<int>(zone.y); y < zone.maxY(); ++y)
            for (int x = static_cast<int>(zone.x); x < zone.maxX(); ++x) {
                const Couleur c = lire(s, x, y);
                // Brightness is the plain sum of the channels, so this finds light strokes on a
                // dark ground and returns the ground itself where nothing lighter was drawn.
                if (c.r + c.g + c.b > meilleur.r + meilleur.g + meilleur.b) meilleur = c;
            }
        return meilleur;
    }
    static testing::AssertionResult proche(const Couleur& lu, const Couleur& attendu) {
        if (test::proche(lu, attendu, 2)) return testing::AssertionSuccess();
        return testing::AssertionFailure() << test::texte(lu) << " instead of " << test::texte(attendu);
    }
    // `lu` is `texte` laid over `fond` with at least 70 % coverage: antialiased text whose
    // strokes are too thin to cover a whole pixel.
    static testing::AssertionResult encre(const Couleur& lu, const Couleur& texte, const Couleur& fond) {
        const int l[] = {lu.r, lu.g, lu.b}, t[] = {texte.r, texte.g, texte.b}, f[] = {fond.r, fond.g, fond.b};
        double bas = 2, haut = -1;
        // Solves lu = fond + k * (texte - fond) for each channel. With a ground of 20, a text
        // colour of 220 and 180 read, k is 160 / 200 = 0.8. The three k must nearly agree, or the
        // pixel is some other colour and not a blend of these two. The difference is the divisor,
        // so the two colours must differ in each channel; 1.02 leaves room for rounding.
        for (int i = 0; i < 3; ++i) {
            const double k = double(l[i] - f[i]) / (t[i] - f[i]);
            bas = std::min(bas, k);
            haut = std::max(haut, k);
        }
        if (bas >= 0.7 && haut <= 1.02 && haut - bas < 0.08) return testing::AssertionSuccess();
        return testing::AssertionFailure() << test::texte(lu) << " is not " << test::texte(texte) << " over "
                                           << test::texte(fond);
    }
};

// A tab whose page films, records or shares the screen carries a red light on its icon's
// corner, on the active tab as on the others; the tabs that do not, none.
TEST_F(DessinBandeau, LaCaptureAllumeUnPointRouge) {
    SceneBandeau scene = trois();
    scene.tuiles[0].capture = scene.tuiles[1].capture = true;
    auto s = peindre(scene);
    auto rouge = [](const Couleur& c) { return c.r > 200 && c.g < 110 && c.b < 110; };
    for (std::size_t i = 0; i < 3; ++i) {
        const Rectangle icone = boiteIcone(g.onglet(i));
        const Couleur c = lire(s, static_cast<int>(icone.x + icone.largeur - 1.5), static_cast<int>(icone.y + 2.5));
        EXPECT_EQ(rouge(c), i < 2) << i << ": " << test::texte(c);
    }
}

TEST_F(DessinBandeau, StripActiveTabAccentBarAndHover) {
    SceneBandeau scene = trois();
    scene.survol = {2, false};
    auto s = peindre(scene);
    const Rectangle actif = g.onglet(1), survole = g.onglet(2), autre = g.onglet(0);

    EXPECT_TRUE(pixelEst(s, 960, 20, DA::nuit));   // the strip beyond the "+" button
    EXPECT_TRUE(pixelEst(s, 960, 39, DA::filet));  // its bottom line
    EXPECT_TRUE(pixelEst(s, 40, 39, DA::filet));
    // The active background starts at y 6 and is 44 high, so it runs over the bottom line at y 39.
    EXPECT_TRUE(pixelEst(s, actif.x + 6, 36, DA::fond));
    // The active tab opens into the toolbar: no bottom line under it.
    EXPECT_TRUE(pixelEst(s, actif.milieuX(), 39, DA::fond));
    // The accent bar is two pixels high, rows 6 and 7; row 8 is already the tab's background.
    EXPECT_TRUE(pixelEst(s, actif.milieuX(), 6, Teintes{}.braise));
    EXPECT_TRUE(pixelEst(s, actif.milieuX(), 7, Teintes{}.braise));
    EXPECT_TRUE(pixelEst(s, actif.milieuX(), 8, DA::fond));
    // The hover box covers y 9 to 35, so row 34 is its last.
    EXPECT_TRUE(pixelEst(s, survole.milieuX(), 34, DA::survol));
    EXPECT_TRUE(pixelEst(s, autre.milieuX(), 34, DA::nuit));
    EXPECT_TRUE(pixelEst(s, survole.milieuX(), 38, DA::nuit));  // hover stops above the line
}

TEST_F(DessinBandeau, TitlesCrossesAndPlus) {
    SceneBandeau scene = trois();
    // With the pointer on "+", no tab is hovered, so the two inactive tabs keep their resting
    // colours.
    scene.survol = {surPlus, false};
    auto s = peindre(scene);
    // Text is antialiased: its brightest pixel is the text colour.
    EXPECT_TRUE(encre(plusClair(s, zoneTitre(g.onglet(1), true)), DA::brume, DA::fond));  // active
    EXPECT_TRUE(encre(plusClair(s, zoneTitre(g.onglet(2), false)), DA::eteint, DA::nuit));  // unloaded
    EXPECT_TRUE(encre(plusClair(s, zoneTitre(g.onglet(0), false)), DA::cendre, DA::nuit));
    // Only the active tab shows a cross here.
    EXPECT_TRUE(encre(plusClair(s, boiteCroix(g.onglet(1))), DA::brume, DA::fond));
    // The brightest pixel being the ground colour shows that no stroke was drawn in the box.
    EXPECT_TRUE(proche(plusClair(s, boiteCroix(g.onglet(0))), DA::nuit));
    // The hovered "+" button.
    const Rectangle plus = g.plus();
    EXPECT_TRUE(pixelEst(s, plus.x + 2, plus.milieuY(), DA::survol));
    EXPECT_TRUE(encre(plusClair(s, plus), DA::brume, DA::survol));
}

TEST_F(DessinBandeau, HoveredTabShowsItsCrossBrightUnderThePointer) {
    SceneBandeau scene = trois();
    scene.survol = {0, false};
    auto s = peindre(scene);
    const Rectangle c = boiteCroix(g.onglet(0));
    // Pointer on the tab but off its cross: a dimmer cross straight on the hover fill.
    EXPECT_TRUE(encre(plusClair(s, c), DA::cendre, DA::survol));

    scene.survol = {0, true};
    s = peindre(scene);
    // Two pixels in from the left at mid-height falls on the disc but clear of the cross strokes.
    EXPECT_TRUE(pixelEst(s, c.x + 2, c.milieuY(), DA::filet));  // the hover disc
    EXPECT_TRUE(encre(plusClair(s, c), DA::brume, DA::filet));
}

TEST_F(DessinBandeau, LoadingTabPulses) {
    SceneBandeau scene = trois();
    scene.tuiles[0].charge = true;
    scene.secondes = 0;  // alpha 0.35
    auto s = peindre(scene);
    const Rectangle b = boiteIcone(g.onglet(0));
    EXPECT_TRUE(pixelEst(s, b.x + 7, b.y + 7, Teintes{}.braiseClaire));
    // The halo around the centre is braise blended over the strip at the breathing alpha, so its
    // colour gives that alpha away.
    EXPECT_TRUE(pixelEst(s, b.x + 1, b.y + 7, test::melange(Teintes{}.braise, 0.35, DA::nuit)));

    // A quarter period: the sine of 4.5 * t is 1 here, which adds the full swing of 0.30 to the
    // middle value of 0.35.
    scene.secondes = 3.14159265 / 2 / 4.5;  // alpha 0.65
    s = peindre(scene);
    EXPECT_TRUE(pixelEst(s, b.x + 1, b.y + 7, test::melange(Teintes{}.braise, 0.65, DA::nuit)));
}

TEST_F(DessinBandeau, DrawsWithTheScenesAccent) {
    SceneBandeau scene = trois();
    scene.teintes = DA::teintes("#3b82f6");
    auto s = peindre(scene);
    // The other tests compare with the default `Teintes{}`; this bar must follow the scene's own
    // tints instead.
    EXPECT_TRUE(pixelEst(s, g.onglet(1).milieuX(), 6, Couleur{60, 130, 245}));
}

TEST_F(DessinBandeau, NarrowTabsDrawNoCrossAndManyTabsRunPastTheEdge) {
    SceneBandeau scene;
    scene.largeur = 1000;
    for (int i = 0; i < 20; ++i) scene.tuiles.push_back({"https://x.test/", "", false, false, i == 3});
    scene.survol = {4, false};
    auto s = peindre(scene);  // must not draw outside the surface or fail
    const Geometrie vingt(1000, 40, 20);
    EXPECT_TRUE(proche(plusClair(s, boiteCroix(vingt.onglet(3))), DA::fond));
    EXPECT_TRUE(pixelEst(s, vingt.onglet(3).x + 6, 36, DA::fond));

    // At their narrowest, tabs show their icon and no lone ellipsis for a title.
    SceneBandeau etroits;
    etroits.largeur = 1000;
    for (int i = 0; i < 40; ++i) etroits.tuiles.push_back({"https://x.test/", "Un long titre", false, false, i == 0});
    auto e = peindre(etroits);
    const Geometrie quarante(1000, 40, 40);
    EXPECT_TRUE(proche(plusClair(e, zoneTitre(quarante.onglet(2), false)), DA::nuit));
}

}  // namespace
}  // namespace sorvenia

namespace sorvenia {
namespace {

// A solid icon of `l` × `h` pixels in `c`, opaque.
IconeSite iconePleine(int l, int h, const Couleur& c) {
    auto i = std::make_shared<ImageIcone>();
    i->largeur = l;
    i->hauteur = h;
    i->pixels.assign(static_cast<std::size_t>(l) * static_cast<std::size_t>(h),
                     0xff000000u | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b);
    return i;
}

TEST_F(DessinBandeau, LIconeDuSitePrendLaPlaceDuSymboleAChaqueEchelle) {
    const Couleur vert{20, 200, 40};
    Icones sansTheme{[](const std::string&, int) { return std::string{}; }};
    for (int echelle : {1, 2}) {
        SceneBandeau s = trois();
        s.icones = &sansTheme;
        s.echelle = echelle;
        // A large icon, a small one and a loading tab's: the last shows its disc.
        s.tuiles[0].icone = iconePleine(64, 64, vert);
        s.tuiles[1].icone = iconePleine(8, 8, vert);
        s.tuiles[2].icone = iconePleine(64, 64, vert);
        s.tuiles[2].charge = true;
        auto surface = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 1000 * echelle, 60 * echelle);
        auto cr = Cairo::Context::create(surface);
        cr->scale(echelle, echelle);
        dessinerBandeau(cr, s);
        for (std::size_t i : {0u, 1u, 2u}) {
            const Rectangle b = boiteIcone(g.onglet(i));
            // 16 points wide around the box's centre, in device pixels.
            const int y = static_cast<int>(b.milieuY() * echelle);
            const int gauche = static_cast<int>((b.milieuX() - 7) * echelle);
            const int droite = static_cast<int>((b.milieuX() + 7) * echelle);
            for (int x : {gauche, static_cast<int>(b.milieuX() * echelle), droite}) {
                EXPECT_EQ(test::proche(lire(surface, x, y), vert, 3), i != 2) << "tab " << i << " scale " << echelle;
            }
        }
    }
}

// Tabs that do not fit: those scrolled out are cut at the band's edges, and each arrow is
// bright while it leads somewhere, dim at its end; the list button is drawn beside "+".
TEST(DessinBandeauDefilant, OngletsCoupesAuBordEtFleches) {
    Gtk::init_gtkmm_internals();
    auto peindre = [](double decalage) {
        SceneBandeau scene;
        scene.largeur = 1280;
        for (int i = 0; i < 40; ++i) scene.tuiles.push_back({"https://a.test/", "Onglet", false, false, i == 5});
        scene.decalage = decalage;
        auto s = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 1280, 60);
        dessinerBandeau(Cairo::Context::create(s), scene);
        return s;
    };
    auto encre = [](const Cairo::RefPtr<Cairo::ImageSurface>& s, const Rectangle& r) {
        int meilleur = 0;
        for (int y = static_cast<int>(r.y); y < r.maxY(); ++y)
            for (int x = static_cast<int>(r.x); x < r.maxX(); ++x) {
                const Couleur c = test::lire(s, x, y);
                meilleur = std::max(meilleur, c.r + c.g + c.b);
            }
        return meilleur;
    };
    const bandeau::Geometrie g(1280, 40, 40);
    // Tab 5, the active one, half scrolled under the left arrow: its accent bar (x 90…124)
    // shows from the band's start on only.
    auto milieu = peindre(5 * 60 + 30);
    EXPECT_TRUE(test::pixelEst(milieu, 115, 6, Teintes{}.braise));
    EXPECT_TRUE(test::pixelEst(milieu, 95, 6, DA::nuit));
    const int vive = encre(milieu, g.flecheGauche());
    EXPECT_GT(vive, 0);
    EXPECT_EQ(encre(milieu, g.flecheDroite()), vive);
    EXPECT_GT(encre(milieu, g.liste()), DA::nuit.r + DA::nuit.g + DA::nuit.b + 100);

    auto debut = peindre(0), fin = peindre(1e9);
    EXPECT_LT(encre(debut, g.flecheGauche()), vive);  // nothing further left
    EXPECT_EQ(encre(debut, g.flecheDroite()), vive);
    EXPECT_LT(encre(fin, g.flecheDroite()), vive);
    // Nothing of the tabs past the band's end, before the right arrow.
    for (int x = 1186; x < 1190; ++x) EXPECT_TRUE(test::pixelEst(debut, x, 20, DA::nuit)) << x;
}

}  // namespace
}  // namespace sorvenia
