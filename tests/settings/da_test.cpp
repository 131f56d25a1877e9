/*
 * Compares the shades DA derives from an accent's hex text with fixed expected values, then checks
 * their decimal text form and the list of accents.
 */
#include <gtest/gtest.h>

#include "settings/da.hpp"

namespace sorvenia {
namespace {

struct CasAccent {
    const char* hex;
    Couleur braise, claire, sang;
};

TEST(DaTest, DerivesAccentColours) {
    const Couleur b0{229, 56, 74}, c0{255, 142, 154}, s0{122, 13, 28};
    // In the blue, grey and red rows, claire and sang sit near HSL lightness 0.76 and 0.26
    // whatever the accent's own lightness: for blue, (255 + 133) / 510 and (126 + 7) / 510. Pure
    // red comes out as 242, 13, 13, which is saturation 0.9 at lightness 0.5.
    const CasAccent cas[] = {
        {"#e5384a", b0, c0, s0},
        {"#E5384A", b0, c0, s0},
        {"#3b82f6", {60, 130, 245}, {133, 179, 255}, {7, 52, 126}},
        {"#808080", {128, 128, 128}, {194, 194, 194}, {66, 66, 66}},
        {"#ff0000", {242, 13, 13}, {255, 133, 133}, {126, 7, 7}},
        // Invalid texts fall back to the initial colours.
        {"3b82f6", b0, c0, s0},
        {"#3b82f", b0, c0, s0},
        {"#3b82f6a", b0, c0, s0},
        {"#3b82g6", b0, c0, s0},
        {"", b0, c0, s0},
        {"#+12345", b0, c0, s0},
    };
    for (const auto& c : cas) {
        const Teintes t = DA::teintes(c.hex);
        EXPECT_EQ(t.braise, c.braise) << c.hex;
        EXPECT_EQ(t.braiseClaire, c.claire) << c.hex;
        EXPECT_EQ(t.sang, c.sang) << c.hex;
    }
}

TEST(DaTest, ClampsLightness) {
    // Black and white have no saturation, so each gives a grey held within bounds: 128 / 255 is
    // lightness 0.50 and 158 / 255 is 0.62.
    EXPECT_EQ(DA::teintes("#000000").braise, (Couleur{128, 128, 128}));
    EXPECT_EQ(DA::teintes("#ffffff").braise, (Couleur{158, 158, 158}));
}

TEST(DaTest, TripletAndAccentList) {
    EXPECT_EQ(DA::triplet(Teintes{}.braise), "229, 56, 74");
    EXPECT_EQ(DA::triplet(DA::teintes("#3b82f6").sang), "7, 52, 126");

    const auto& liste = DA::accents();
    ASSERT_EQ(liste.size(), 9u);
    EXPECT_EQ(liste[0].hex, "#e5384a");
    EXPECT_EQ(liste[0].nom, "Braise");
    EXPECT_EQ(liste[3].nom, "Émeraude");
    EXPECT_EQ(liste[5].nom, "Océan");
    EXPECT_EQ(liste[6].nom, "Améthyste");
    EXPECT_EQ(liste[8].hex, "#a3a3a3");
    EXPECT_EQ(liste[8].nom, "Acier");
}

}  // namespace
}  // namespace sorvenia
