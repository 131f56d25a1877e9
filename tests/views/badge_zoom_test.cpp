#include <gtest/gtest.h>

#include "views/logique/badge_zoom.hpp"

namespace sorvenia::badge {
namespace {

// At the field's right end, as wide as its text; never more than half the field.
TEST(BadgeZoom, Frame) {
    struct Cas {
        double champ, hauteur, texte;
        Rectangle attendu;
    };
    const Cas cas[] = {
        {900, 30, 40, {900 - 5 - 56, 5, 56, 20}},
        {900, 30, 39.2, {900 - 5 - 56, 5, 56, 20}},  // whole pixels
        {900, 18, 40, {900 - 5 - 56, 1, 56, 16}},    // a low field: a lower badge
        {100, 30, 40, {}},                           // too narrow for it beside the address
        {900, 2, 40, {}},
    };
    for (const auto& c : cas) EXPECT_EQ(cadre(c.champ, c.hauteur, c.texte), c.attendu) << c.champ << " " << c.hauteur;
}

}  // namespace
}  // namespace sorvenia::badge
