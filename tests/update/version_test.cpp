/*
 * Checks plusRecente against a table of offered and current version strings, expecting true only
 * where the offered one is strictly higher and both are well formed.
 */
#include <gtest/gtest.h>

#include "update/version.hpp"

namespace sorvenia::MiseAJour {
namespace {

TEST(Version, ComparaisonNumerique) {
    struct Cas {
        const char* offerte;
        const char* courante;
        bool plusRecente;
    };
    // Parts compare as numbers: 1.10 beats 1.9 although it sorts lower as text, and 2.0 is not
    // newer than 2. The thirty-digit pair differs in its last digit and overflows 64-bit integers.
    const Cas cas[] = {
        {"2.0", "2.0", false},
        {"1.10", "1.9", true},
        {"1.9.1", "1.10", false},
        {"1.9", "1.10", false},
        {"2", "1.99.99", true},
        {"2.0", "2", false},
        {"2.0.1", "2", true},
        {"01.2", "1.2", false},
        {"1.0.0", "0", true},
        {"123456789012345678901234567890", "123456789012345678901234567889", true},
        // Not a version: never newer, whatever the digits say.
        {"", "1.0", false},
        {"9.0-beta", "1.0", false},
        {"9..0", "1.0", false},
        {"9.", "1.0", false},
        {".9", "1.0", false},
        {"v9", "1.0", false},
        {" 9", "1.0", false},
        {"+9", "1.0", false},
        {"9.0", "inconnue", false},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so the printed pair identifies each failing
    // row.
    for (const auto& c : cas) {
        EXPECT_EQ(plusRecente(c.offerte, c.courante), c.plusRecente) << c.offerte << " / " << c.courante;
    }
}

}  // namespace
}  // namespace sorvenia::MiseAJour
