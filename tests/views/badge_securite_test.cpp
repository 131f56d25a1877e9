#include <gtest/gtest.h>

#include "views/logique/badge_securite.hpp"

namespace sorvenia {
namespace {

TEST(BadgeSecurite, MarqueAGaucheSelonLaPage) {
    using namespace badge_securite;
    EXPECT_EQ(texte(Securite::sure), std::nullopt);
    EXPECT_EQ(texte(Securite::nonSure), "Non sécurisé");
    EXPECT_EQ(texte(Securite::aucune), std::nullopt);

    EXPECT_TRUE(cadre(Securite::aucune, false, 600, 30, 80).vide());
    const auto cadenas = cadre(Securite::sure, false, 600, 30, 80);
    EXPECT_EQ(cadenas.x, kMarge);
    EXPECT_EQ(cadenas.largeur, kCadenas);  // the words' width plays no part
    const auto mots = cadre(Securite::nonSure, false, 600, 30, 79.2);
    EXPECT_EQ(mots.largeur, 80);
    EXPECT_GE(mots.y, 0);
    EXPECT_LE(mots.y + mots.hauteur, 30);
    // Too narrow a field keeps its address instead.
    EXPECT_TRUE(cadre(Securite::nonSure, false, 200, 30, 80).vide());

    // A page that films, records or shares the screen: the dot comes first, then the mark.
    const double point = kPoint + kApresPoint;
    EXPECT_EQ(cadre(Securite::sure, true, 600, 30, 80).largeur, point + kCadenas);
    EXPECT_EQ(cadre(Securite::nonSure, true, 600, 30, 79.2).largeur, point + 80);
    EXPECT_EQ(cadre(Securite::aucune, true, 600, 30, 80).largeur, kPoint);  // alone, no gap after it
    EXPECT_EQ(cadre(Securite::sure, true, 600, 30, 80).x, kMarge);
    EXPECT_TRUE(cadre(Securite::nonSure, true, 280, 30, 80).vide());  // the dot too makes it too wide
    EXPECT_FALSE(cadre(Securite::nonSure, false, 280, 30, 80).vide());
}

}  // namespace
}  // namespace sorvenia
