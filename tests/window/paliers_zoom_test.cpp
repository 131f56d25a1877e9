/*
 * Checks the zoom logic with plain values, without a window or an engine. The first test moves a
 * level along kPaliersZoom, then come the text shown for a level and the key under which an
 * address is grouped. The last one feeds wheel movements to MoletteZoom, which keeps a running
 * remainder between calls, so the order of movements matters there and nowhere else.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "window/logique/paliers_zoom.hpp"

namespace sorvenia {
namespace {

TEST(PaliersZoom, NextAndPreviousStep) {
    struct Cas {
        double niveau;
        SensZoom sens;
        double attendu;
    };
    using S = SensZoom;
    // Levels outside the range are brought back to its nearest end whichever way they are moved:
    // 5.0 gives 3.0 and 0.1 gives 0.3.
    const Cas cas[] = {
        {1.0, S::avant, 1.1},     {1.0, S::arriere, 0.9},  {1.1, S::avant, 1.25},  {0.9, S::arriere, 0.8},
        {0.67, S::avant, 0.8},    {0.67, S::arriere, 0.5}, {2.5, S::avant, 3.0},   {0.5, S::arriere, 0.3},
        // between two steps: the nearer step that way
        {1.2, S::avant, 1.25},    {1.2, S::arriere, 1.1},  {0.6, S::avant, 0.67},  {0.6, S::arriere, 0.5},
        {0.6667, S::avant, 0.8},  // 67 % as another browser may have stored it
        // at and beyond the ends
        {3.0, S::avant, 3.0},     {0.3, S::arriere, 0.3},  {5.0, S::avant, 3.0},   {5.0, S::arriere, 3.0},
        {0.1, S::arriere, 0.3},   {0.1, S::avant, 0.3},
        {2.0, S::reel, 1.0},      {1.0, S::reel, 1.0},
    };
    for (const auto& c : cas) {
        EXPECT_DOUBLE_EQ(zoomSuivant(c.niveau, c.sens), c.attendu)
            << c.niveau << (c.sens == S::avant ? " +" : c.sens == S::arriere ? " -" : " 0");
    }
    // Every step is reached one by one, up and down.
    double n = 0.3;
    // Starts at 1 because n already stands on the lowest step. The table holds percentages, hence
    // the division by 100.
    for (std::size_t i = 1; i < kPaliersZoom.size(); ++i) {
        n = zoomSuivant(n, S::avant);
        EXPECT_DOUBLE_EQ(n, kPaliersZoom[i] / 100.0);
    }
    // The index is tested before it is lowered, so the body runs from the last step but one down
    // to 0 without the unsigned value wrapping inside it.
    for (std::size_t i = kPaliersZoom.size() - 1; i-- > 0;) {
        n = zoomSuivant(n, S::arriere);
        EXPECT_DOUBLE_EQ(n, kPaliersZoom[i] / 100.0);
    }
}

TEST(PaliersZoom, PercentText) {
    // The space before the sign is a no-break one, U+00A0; an ordinary space would fail.
    EXPECT_EQ(textePourcent(1.25), "125\u00a0%");
    EXPECT_EQ(textePourcent(0.67), "67\u00a0%");
    EXPECT_EQ(textePourcent(0.3), "30\u00a0%");
}

TEST(PaliersZoom, KeyOfAnAddress) {
    struct Cas {
        const char* adresse;
        const char* cle;
    };
    // Web addresses give their host alone, other schemes their name with its colon, and text that
    // is no address an empty key. The accented literal is split because the "b" would otherwise be
    // read as part of the hex escape.
    const Cas cas[] = {
        {"https://www.Exemple.test/page?q=1", "www.exemple.test"},
        {"http://exemple.test:8080/", "exemple.test"},  // the port is not the site
        {"https://exemple.test./", "exemple.test"},
        {"https://user:pw@exemple.test/", "exemple.test"},
        {"https://b\xc3\xa9" "b\xc3\xa9.test/", "xn--bb-bjab.test"},
        {"http://127.0.0.1:4000/", "127.0.0.1"},
        {"http://[::1]:4000/", "::1"},
        {"sorvenia://accueil/index.html", "sorvenia:"},
        {"SORVENIA://accueil/parametres.html", "sorvenia:"},
        {"file:///home/moi/a.html", "file:"},
        {"about:blank", "about:"},
        {"", ""},
        {"pas une adresse", ""},
    };
    for (const auto& c : cas) EXPECT_EQ(cleZoom(c.adresse), c.cle) << c.adresse;
}

// One notch of a mouse wheel is one step; a touchpad's small movements add up to one.
TEST(PaliersZoom, WheelNotches) {
    using U = MoletteZoom::Unite;
    struct Cas {
        const char* nom;
        std::vector<std::pair<double, U>> mouvements;
        std::vector<int> pas;
    };
    // Upward movement is negative and zooms in, so signs are reversed. Fractions of 0.3, 0.3, 0.3
    // and 0.2 reach 1.1 and give one step on the fourth movement.
    const Cas cas[] = {
        {"wheel up", {{-1, U::cran}}, {1}},
        {"wheel down twice", {{1, U::cran}, {1, U::cran}}, {-1, -1}},
        {"fast wheel", {{-3, U::cran}}, {3}},
        {"touchpad fractions", {{0.3, U::cran}, {0.3, U::cran}, {0.3, U::cran}, {0.2, U::cran}, {0.3, U::cran}},
         {0, 0, 0, -1, 0}},
        {"turning back drops the rest", {{0.8, U::cran}, {-0.5, U::cran}, {-0.5, U::cran}}, {0, 0, 1}},
        {"pixels", {{-20, U::pixel}, {-20, U::pixel}, {-20, U::pixel}}, {0, 0, 1}},
        {"absurd delta stays bounded", {{1e12, U::cran}}, {-13}},
        {"nothing", {{0, U::cran}, {std::nan(""), U::cran}}, {0, 0}},
    };
    for (const auto& c : cas) {
        // A fresh object for each row, or the remainder of one would leak into the next.
        MoletteZoom m;
        std::vector<int> pas;
        for (const auto& [dy, unite] : c.mouvements) pas.push_back(m.ajouter(dy, unite));
        EXPECT_EQ(pas, c.pas) << c.nom;
    }
    MoletteZoom m;
    EXPECT_EQ(m.ajouter(0.9, U::cran), 0);
    m.remettre();  // the gesture ended
    // Without the reset, 0.9 and 0.2 would add up to 1.1 and give a step.
    EXPECT_EQ(m.ajouter(0.2, U::cran), 0);
}

}  // namespace
}  // namespace sorvenia
