/*
 * Checks how the application's folders are worked out, from a given folder and from the
 * XDG_DATA_HOME variable, and that working them out creates nothing on disk until creer() is
 * called.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "settings/chemins.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;

TEST(CheminsTest, FolderOfOnesChoiceIsCreatedOwnerOnly) {
    test::DossierTemp temp;
    const fs::path dossier = temp / "a" / "b" / "SORVENIA Navigateur";
    const Chemins c = Chemins::sous(dossier, temp.chemin());
    EXPECT_EQ(c.dossier, dossier);
    EXPECT_EQ(c.fichiers, dossier / "fichiers");
    EXPECT_EQ(c.pages, temp.chemin());
    EXPECT_FALSE(fs::exists(dossier));
    c.creer();
    ASSERT_TRUE(fs::is_directory(dossier));
    // The mask keeps the permission bits, which must come to 0700: the group and others get
    // nothing.
    EXPECT_EQ(fs::status(dossier).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(c.fichiers));
}

TEST(CheminsTest, ApplicationFolderUnderTheUsersDataFolder) {
    test::DossierTemp temp;
    const char* avant = std::getenv("XDG_DATA_HOME");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned. An
    // empty optional records that the variable was unset, so that it is unset again and not left
    // empty.
    const std::optional<std::string> ancien = avant ? std::optional<std::string>(avant) : std::nullopt;
    ::setenv("XDG_DATA_HOME", temp.chemin().c_str(), 1);
    const Chemins c = Chemins::depuisEnvironnement();
    if (ancien) ::setenv("XDG_DATA_HOME", ancien->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(c.dossier, temp / "SORVENIA Navigateur");
    EXPECT_EQ(c.fichiers, temp / "SORVENIA Navigateur" / "fichiers");
    EXPECT_FALSE(c.pages.empty());
}

}  // namespace
}  // namespace sorvenia
