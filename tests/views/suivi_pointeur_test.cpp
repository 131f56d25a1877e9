// Which pointer reports move the pointer: those the device sends from a new point.

#include "views/logique/suivi_pointeur.hpp"

#include <gtest/gtest.h>

namespace sorvenia {
namespace {

TEST(SuiviPointeur, SeulUnVraiMouvementCompte) {
    const struct {
        const char* quoi;
        double x, y;
        std::uint32_t temps;
        bool bouge;
    } suite[] = {
        {"the toolkit reports where the pointer rests as a list opens under it", 60, 56, 0, false},
        {"and again at each layout", 60, 56, 0, false},
        {"the device, from the same point: nothing moved", 60, 56, 1000, false},
        {"the device, elsewhere", 60, 90, 1010, true},
        {"the device, same point again", 60, 90, 1020, false},
        {"the toolkit, at a point the device never sent (the list moved under it)", 60, 120, 0, false},
        {"the device, from that same point", 60, 120, 1030, false},
        {"the device, a fraction further", 60, 120.5, 1040, true},
    };
    SuiviPointeur suivi;
    for (const auto& r : suite) EXPECT_EQ(suivi.bouge(r.x, r.y, r.temps), r.bouge) << r.quoi;

    SuiviPointeur neuf;  // the first device report is a move
    EXPECT_TRUE(neuf.bouge(10, 10, 5));
}

}  // namespace
}  // namespace sorvenia
