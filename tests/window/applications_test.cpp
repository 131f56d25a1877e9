// The desktop's running applications, as studio mode reads them.

#include <giomm/init.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/applications.hpp"

namespace sorvenia {
namespace {

TEST(ApplicationsBureau, ListeCeProcessusSousSonNom) {
    Gio::init();
    const auto noms = applicationsBureau().enCours();
    ASSERT_FALSE(noms.empty());
    // No desktop entry starts the tests: they go by their process name.
    EXPECT_NE(std::find(noms.begin(), noms.end(), "tests_unit"), noms.end());
    EXPECT_TRUE(std::none_of(noms.begin(), noms.end(), [](const auto& n) { return n.empty(); }));
}

}  // namespace
}  // namespace sorvenia
