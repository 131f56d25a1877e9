/*
 * Checks, in points and without painting, where the parts of the tab strip lie and what a pointer
 * position means there. A Geometrie is built from the view's width, the strip's height and the
 * number of tabs, and the tab rectangles it returns feed the free functions that place icon,
 * cross, title and backgrounds. Hover and press results are tested at positions taken from those
 * same boxes, so a changed margin or width moves the expected values of several tests at once. The
 * symbol for an address and the loading pulse are separate functions that need no Geometrie.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "views/logique/geometrie_bandeau.hpp"

namespace sorvenia::bandeau {
namespace {

// The tabs share the view's width less 80 on the left and 56 on the right, so 1000 leaves 864, and
// each share is held between 60 and 232. The "+" button starts 6 after the last tab, as in 80 +
// 232 + 6 = 318. Once the tabs overflow it stays 62 before the view's right edge.
TEST(GeometrieBandeau, TabWidthAndPlusButton) {
    struct Cas {
        double largeurVue;
        std::size_t nombre;
        double largeur;
        double plusX;
    };
    const Cas cas[] = {
        {1000, 1, 232, 318},                 // capped at 232
        {1000, 20, 60, 1000 - 62},           // 43.2 raised to 60: they scroll, "+" at the right end
        {1000, 11, 864.0 / 11, 80 + 864 + 6},
        {1000, 0, 0, 86},                    // no tab
        {100, 3, 60, 100 - 62},              // a strip narrower than its margins
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(testing::Message() << c.largeurVue << " / " << c.nombre);
        const Geometrie g(c.largeurVue, 40, c.nombre);
        EXPECT_DOUBLE_EQ(g.largeur(), c.largeur);
        EXPECT_EQ(g.plus(), (Rectangle{c.plusX, 9, 26, 26}));
    }
}

TEST(GeometrieBandeau, TabBoxes) {
    // Two tabs are both capped at 232, so tab 1 runs from 80 + 232 = 312 to 544.
    const Geometrie g(1000, 40, 2);
    const Rectangle o = g.onglet(1);
    EXPECT_EQ(o, (Rectangle{312, 6, 232, 34}));
    EXPECT_EQ(boiteIcone(o), (Rectangle{324, 16, 14, 14}));
    EXPECT_EQ(boiteCroix(o), (Rectangle{516, 14, 18, 18}));
    // The title starts 10 after the icon's right edge at 338. With a cross it stops at 512, 4
    // before the cross box; without one it runs to 536, 8 short of the tab's edge.
    EXPECT_EQ(zoneTitre(o, true), (Rectangle{348, 15, 544 - 338 - 42, 17}));
    EXPECT_EQ(zoneTitre(o, false), (Rectangle{348, 15, 544 - 338 - 18, 17}));
    // From y 6, a height of 44 reaches 50, which is 10 below the strip's own bottom.
    EXPECT_EQ(fondActif(o), (Rectangle{312, 6, 230, 44}));
    EXPECT_EQ(barreAccent(o), (Rectangle{324, 6, 206, 2}));
    EXPECT_EQ(fondSurvol(o), (Rectangle{315, 9, 226, 26}));
    // The narrowest tab leaves no room for a title beside its cross: never negative.
    EXPECT_EQ(zoneTitre(Rectangle{80, 6, 60, 34}, true).largeur, 0);
    // 60 - 26 - 18 leaves 16 without a cross; with one, 60 - 26 - 42 would be -8, hence the zero
    // above.
    EXPECT_EQ(zoneTitre(Rectangle{80, 6, 60, 34}, false).largeur, 60 - 26 - 18);
}

TEST(GeometrieBandeau, CrossShownOnlyOnActiveOrHoveredTabsWiderThan90) {
    // The limit is strict: a tab of exactly 90 shows no cross even when both active and hovered.
    const Rectangle large{80, 6, 91, 34}, etroit{80, 6, 90, 34};
    EXPECT_TRUE(croixVisible(large, true, false));
    EXPECT_TRUE(croixVisible(large, false, true));
    EXPECT_FALSE(croixVisible(large, false, false));
    EXPECT_FALSE(croixVisible(etroit, true, true));
}

TEST(GeometrieBandeau, IndexAt) {
    const Geometrie g(1000, 40, 3);  // tabs of 232 from x 80
    struct Cas {
        double x, y;
        int index;
    };
    // Tab boxes are half-open: 312 already belongs to tab 1, 776 = 80 + 3 × 232 is past the last
    // tab, y 6 is inside and y 40 outside.
    const Cas cas[] = {
        {79.9, 20, -1},  {80, 20, 0},   {311.9, 20, 0}, {312, 20, 1},  {775.9, 39, 2},
        {776, 20, -1},   {100, 5.9, -1}, {100, 6, 0},   {100, 40, -1},
    };
    for (const auto& c : cas) EXPECT_EQ(g.index(c.x, c.y), c.index) << c.x << "," << c.y;
    EXPECT_EQ(Geometrie(1000, 40, 0).index(100, 20), -1);
}

TEST(GeometrieBandeau, HoverState) {
    const Geometrie g(1000, 40, 2);  // tab 1 from 312 to 544, its cross 516…534 × 14…32
    struct Cas {
        double x, y;
        Survol survol;
    };
    const Cas cas[] = {
        {40, 20, {surRien, false}},
        {400, 20, {1, false}},
        {520, 20, {1, true}},
        {100, 20, {0, false}},
        {550 + 10, 20, {surPlus, false}},  // "+" at 550…576
        {600, 20, {surRien, false}},
    };
    for (const auto& c : cas) EXPECT_EQ(g.survolEn(c.x, c.y), c.survol) << c.x;
    // The cross box counts even on a tab too narrow to draw the cross.
    const Geometrie etroite(1000, 40, 11);
    // 864 / 11 is about 78.5, under the 90 needed to draw a cross.
    const Rectangle croix = boiteCroix(etroite.onglet(0));
    EXPECT_EQ(etroite.survolEn(croix.x + 1, croix.y + 1), (Survol{0, true}));
}

TEST(GeometrieBandeau, LeftPress) {
    const Geometrie g(1000, 40, 11);  // about 78.5 wide: no cross is drawn
    const Rectangle c3 = boiteCroix(g.onglet(3));
    const double cx = c3.x + 2, cy = c3.y + 2;
    struct Cas {
        double x, y;
        int actif;
        Survol survol;
        Clic clic;
    };
    // The hover state is an argument, not recomputed from x and y: the third row presses on tab
    // 3's cross while the state names tab 5, and so only activates tab 3.
    const Cas cas[] = {
        {cx, cy, 3, {}, {Geste::fermer, 3}},              // active tab's cross, not drawn
        {cx, cy, 0, {3, true}, {Geste::fermer, 3}},       // hovered tab's cross
        {cx, cy, 0, {5, false}, {Geste::activer, 3}},     // neither: activates instead
        {g.onglet(3).x + 5, 20, 3, {3, false}, {Geste::activer, 3}},
        {g.plus().x + 1, 20, 0, {}, {Geste::nouvelOnglet, 0}},
        {40, 20, 0, {}, {Geste::fenetre, 0}},             // the empty strip
        {g.onglet(0).x + 5, 2, 0, {}, {Geste::fenetre, 0}},  // above the tabs
    };
    for (const auto& c : cas) EXPECT_EQ(g.pressionGauche(c.x, c.y, c.actif, c.survol), c.clic) << c.x << "," << c.y;
}

TEST(GeometrieBandeau, MiddlePressClosesAnyTabOnly) {
    const Geometrie g(1000, 40, 3);
    EXPECT_EQ(g.pressionMilieu(g.onglet(2).x + 50, 20), (Clic{Geste::fermer, 2}));
    EXPECT_EQ(g.pressionMilieu(g.plus().x + 5, 20), Clic{});
    EXPECT_EQ(g.pressionMilieu(40, 20), Clic{});
}

TEST(GeometrieBandeau, SymbolForAddress) {
    EXPECT_EQ(symbole("sorvenia://accueil/parametres.html"), "gearshape");
    EXPECT_EQ(symbole("sorvenia://accueil/historique.html"), "clock.arrow.circlepath");
    EXPECT_EQ(symbole("sorvenia://accueil/index.html"), "globe");
    EXPECT_EQ(symbole("https://example.com/"), "globe");
    EXPECT_EQ(symbole(""), "globe");
}

TEST(GeometrieBandeau, BreathingAlphaStaysWithinItsSwing) {
    double bas = 1, haut = 0;
    // Over a second and a half around today's times: the whole swing, never beyond.
    for (int i = 0; i < 150; ++i) {
        // One swing lasts 2π / 4.5, about 1.4 seconds, so 150 steps of 0.01 cover it. Times this
        // large need double precision: a float would advance in steps of 128 seconds and the pulse
        // would freeze.
        const double a = alphaRespiration(1.75e9 + i * 0.01);
        bas = std::min(bas, a);
        haut = std::max(haut, a);
    }
    EXPECT_NEAR(bas, 0.05, 0.01);
    EXPECT_NEAR(haut, 0.65, 0.01);
    EXPECT_DOUBLE_EQ(alphaRespiration(0), 0.35);
}

}  // namespace
}  // namespace sorvenia::bandeau
