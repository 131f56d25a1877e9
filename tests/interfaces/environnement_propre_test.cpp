#include "interfaces/environnement_propre.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace sorvenia {
namespace {

bool contient(const std::vector<std::string>& v, const std::string& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// What the user's environment gives is never overridden, nor taken out, nor hidden from the
// programs the browser starts; what the browser set for itself is, and only that.
TEST(EnvironnementPropre, SeulementCeQueLeNavigateurAPoseSoiMeme) {
    ::setenv("SORVENIA_ESSAI_UTILISATEUR", "sien", 1);
    EXPECT_FALSE(environnement::poserPourSoi("SORVENIA_ESSAI_UTILISATEUR", "notre"));
    EXPECT_STREQ(std::getenv("SORVENIA_ESSAI_UTILISATEUR"), "sien");
    environnement::retirer("SORVENIA_ESSAI_UTILISATEUR");
    EXPECT_STREQ(std::getenv("SORVENIA_ESSAI_UTILISATEUR"), "sien");

    ::unsetenv("SORVENIA_ESSAI_NOTRE");
    ASSERT_TRUE(environnement::poserPourSoi("SORVENIA_ESSAI_NOTRE", ""));
    EXPECT_STREQ(std::getenv("SORVENIA_ESSAI_NOTRE"), "");
    EXPECT_TRUE(contient(environnement::posees(), "SORVENIA_ESSAI_NOTRE"));
    EXPECT_FALSE(contient(environnement::posees(), "SORVENIA_ESSAI_UTILISATEUR"));

    const auto transmis = environnement::sansLesNotres();
    EXPECT_TRUE(contient(transmis, "SORVENIA_ESSAI_UTILISATEUR=sien"));
    EXPECT_FALSE(std::any_of(transmis.begin(), transmis.end(),
                             [](const std::string& e) { return e.starts_with("SORVENIA_ESSAI_NOTRE="); }));

    environnement::retirer("SORVENIA_ESSAI_NOTRE");
    EXPECT_EQ(std::getenv("SORVENIA_ESSAI_NOTRE"), nullptr);
    EXPECT_FALSE(contient(environnement::posees(), "SORVENIA_ESSAI_NOTRE"));
    ::unsetenv("SORVENIA_ESSAI_UTILISATEUR");
}

}  // namespace
}  // namespace sorvenia
