// The suggestion list's geometry, highlight moves and the one line a row shows.

#include "views/logique/geometrie_suggestions.hpp"

#include <gtest/gtest.h>

namespace sorvenia::suggestions {
namespace {

TEST(GeometrieSuggestions, CadreEtLignes) {
    // The list opens 4 below the field, at 47 + 30 + 4 = 81. Its height is 34 per row plus a
    // margin of 5 above and below: 3 * 34 + 10 = 112.
    EXPECT_EQ(cadre({100, 47, 600, 30}, 3), (Rectangle{100, 81, 600, 112}));
    EXPECT_EQ(cadre({100, 47, 600, 30}, 0), (Rectangle{100, 81, 600, 10}));
    EXPECT_EQ(ligne(0, 600), (Rectangle{5, 5, 590, 34}));
    EXPECT_EQ(ligne(2, 600), (Rectangle{5, 73, 590, 34}));
    const Rectangle r = ligne(1, 600);
    // These boxes are relative to the row given, which here starts at y 39: the bar of 16 is
    // centred in its 34, at 39 + 9 = 48.
    EXPECT_EQ(barre(r), (Rectangle{5, 48, 2, 16}));
    EXPECT_EQ(symbole(r), (Rectangle{19, 49, 14, 14}));
    EXPECT_EQ(zoneTexte(r), (Rectangle{45, 48, 538, 18}));
}

TEST(GeometrieSuggestions, LigneSousUnPoint) {
    const struct {
        double y;
        std::size_t lignes;
        std::optional<std::size_t> attendu;
    } cas[] = {
        {0, 3, std::nullopt},    {4.9, 3, std::nullopt},  // top margin
        {5, 3, 0},               {38.9, 3, 0},            {39, 3, 1},
        {106.9, 3, 2},           {111.9, 3, 2},           // bottom margin: the last row
        {500, 3, 2},             {20, 0, std::nullopt},
    };
    // The row is (y - 5) / 34 rounded down, then held to the last one: 39 gives 1, while 111.9
    // would give 3 and becomes 2. Above the first row, or with no rows, there is none.
    for (const auto& c : cas) EXPECT_EQ(ligneSous(c.y, c.lignes), c.attendu) << c.y << " / " << c.lignes;
}

TEST(GeometrieSuggestions, DeplacerLeChoix) {
    const struct {
        int choix, pas;
        std::size_t lignes;
        int attendu;
    } cas[] = {
        {-1, 1, 4, 0}, {0, 1, 4, 1}, {2, 1, 4, 3}, {3, 1, 4, 3},  // stops at the last row
        {0, -1, 4, -1}, {-1, -1, 4, -1}, {3, -1, 4, 2},
        {-1, 1, 0, -1}, {-1, 1, 1, 0},
    };
    // -1 stands for no highlighted row. Moving up from row 0 returns there, and neither end wraps
    // round.
    for (const auto& c : cas) {
        EXPECT_EQ(deplacer(c.choix, c.pas, c.lignes), c.attendu) << c.choix << " " << c.pas << " " << c.lignes;
    }
    int choix = -1;
    for (int i = 0; i < 3; ++i) choix = deplacer(choix, 1, 4);
    EXPECT_EQ(choix, 2);
}

TEST(GeometrieSuggestions, TexteDUneLigne) {
    const struct {
        LigneSuggestion l;
        std::string attendu;
        std::size_t debutDetail;
    } cas[] = {
        {{"Titre", "https://a.fr/", "https://a.fr/", "clock"}, "Titre  —  https://a.fr/", 5},
        {{"https://a.fr/", "https://a.fr/", "https://a.fr/", "clock"}, "https://a.fr/", 13},  // once
        {{"Aller à a.fr", "", "https://a.fr", "globe"}, "Aller à a.fr", 13},
        {{"a\nb", "x\ty", "u", "clock"}, "a b  —  x y", 3},
    };
    for (const auto& c : cas) {
        const auto t = texteLigne(c.l);
        EXPECT_EQ(t.texte, c.attendu);
        // The offset counts bytes, not characters: "Aller à a.fr" has 12 characters but gives 13,
        // as "à" takes two bytes. Without a detail it equals the text's length.
        EXPECT_EQ(t.debutDetail, c.debutDetail) << c.attendu;
    }
}

TEST(GeometrieSuggestions, TexteDesPagesSurUneSeuleLigne) {
    // Each break or control character becomes one space, so "\r\n" gives two. Overrides and
    // isolates are dropped, while the plain mark U+200F stays. The literals are split after "\x01"
    // and the like because a hex escape would otherwise swallow the letter that follows.
    const struct {
        const char* quoi;
        std::string brut;
        std::string attendu;
    } cas[] = {
        {"markup stays text", "<b>gras</b> &amp; <span>", "<b>gras</b> &amp; <span>"},
        {"line breaks", "un\ndeux\r\ntrois\u2028quatre\u2029cinq", "un deux  trois quatre cinq"},
        {"controls", "a\tb\x01" "c\x7f" "d\u0085e", "a b c d e"},
        {"direction overrides and isolates", "\u202Egnp.exe\u202C \u2066x\u2069 \u200Fok", "gnp.exe x \u200Fok"},
        {"ill-formed UTF-8", "a\xff" "b\xc3", "a\uFFFDb\uFFFD"},
        {"plain", "Météo — été", "Météo — été"},
    };
    for (const auto& c : cas) EXPECT_EQ(uneLigne(c.brut), c.attendu) << c.quoi;

    // Cut at a character boundary.
    std::string long_;
    for (int i = 0; i < 2000; ++i) long_ += "é";
    const auto coupe = uneLigne(long_);
    // "é" takes two bytes, so 2048 holds exactly 1024 of them.
    EXPECT_EQ(coupe.size(), 2048u);
    // A limit of 5 falls inside the third "é", so the cut moves back to 4 bytes.
    EXPECT_EQ(uneLigne(long_, 5), "éé");
}

}  // namespace
}  // namespace sorvenia::suggestions
