/*
 * Checks the notice bubble's size, its place in the parent window and the areas inside it, then
 * how long it stays. The width comes from the measured texts, and the text area depends in turn on
 * the button's.
 */
#include <gtest/gtest.h>

#include "views/logique/geometrie_bulle.hpp"

namespace sorvenia::bulle {
namespace {

TEST(GeometrieBulle, Width) {
    struct Cas {
        double texte;
        std::optional<double> action, parent;
        double largeur;
    };
    // Text plus 64, and the button's label plus 40 more: 300 + 64 + 80 + 40 = 484. A parent caps
    // it at its width less 32, so 500 gives 468 and 20 gives 0.
    const Cas cas[] = {
        {300, {}, 1200, 364},
        {300, 80, 1200, 484},
        {2000, {}, 500, 468},            // capped by the parent
        {2000, {}, {}, 768},             // no parent
        {300, {}, {}, 364},
        {300, {}, 20, 0},                // a parent narrower than the margins
    };
    for (const auto& c : cas) EXPECT_DOUBLE_EQ(largeur(c.texte, c.action, c.parent), c.largeur) << c.texte;
}

TEST(GeometrieBulle, FrameKeepsItsRightMargin) {
    // x is 1200 - 364 - 16 = 820.
    EXPECT_EQ(cadre(364, Rectangle{0, 0, 1200, 800}), (Rectangle{820, 98, 364, 46}));
    EXPECT_EQ(cadre(364, Rectangle{0, 0, 900, 600}), (Rectangle{520, 98, 364, 46}));
}

TEST(GeometrieBulle, ButtonAndTextAreas) {
    const Rectangle bouton = zoneAction(484, 46, 80);
    EXPECT_EQ(bouton, (Rectangle{370, 9, 102, 28}));
    // The text ends at 358, 12 before the button.
    EXPECT_EQ(zoneTexte(484, 46, bouton), (Rectangle{32, 14, 370 - 44, 18}));
    EXPECT_TRUE(zoneAction(364, 46, std::nullopt).vide());
    EXPECT_EQ(zoneTexte(364, 46, Rectangle{}), (Rectangle{32, 14, 320, 18}));
    EXPECT_EQ(marqueur(46), (Rectangle{16, 20, 6, 6}));
    // 30 - 44 would be negative, so it is held at 0.
    EXPECT_EQ(zoneTexte(30, 46, Rectangle{}).largeur, 0);
}

TEST(GeometrieBulle, Durations) {
    EXPECT_EQ(duree(false), std::chrono::seconds(5));
    EXPECT_EQ(duree(true), std::chrono::seconds(9));
}

}  // namespace
}  // namespace sorvenia::bulle
