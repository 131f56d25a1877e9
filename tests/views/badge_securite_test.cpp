#include <gtest/gtest.h>

#include "views/logique/badge_securite.hpp"

namespace sorvenia {
namespace {

TEST(BadgeSecurite, MarqueAGaucheSelonLaPage) {
    using namespace badge_securite;
    EXPECT_EQ(texte(Securite::sure), std::nullopt);
    EXPECT_EQ(texte(Securite::nonSure), "Non sécurisé");
    EXPECT_EQ(texte(Securite::aucune), std::nullopt);

    EXPECT_TRUE(cadre(Securite::aucune, 600, 30, 80).vide());
    const auto cadenas = cadre(Securite::sure, 600, 30, 80);
    EXPECT_EQ(cadenas.x, kMarge);
    EXPECT_EQ(cadenas.largeur, kCadenas);  // the words' width plays no part
    const auto mots = cadre(Securite::nonSure, 600, 30, 79.2);
    EXPECT_EQ(mots.largeur, 80);
    EXPECT_GE(mots.y, 0);
    EXPECT_LE(mots.y + mots.hauteur, 30);
    // Too narrow a field keeps its address instead.
    EXPECT_TRUE(cadre(Securite::nonSure, 200, 30, 80).vide());
}

}  // namespace
}  // namespace sorvenia
