#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "settings/chemins.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;

TEST(CheminsTest, RedefinedFolderIsCreatedOwnerOnly) {
    test::DossierTemp temp;
    const fs::path dossier = temp / "a" / "b" / "SORVENIA Navigateur";
    Chemins::redefinir(dossier, temp.chemin());
    EXPECT_EQ(Chemins::dossier(), dossier);
    ASSERT_TRUE(fs::is_directory(dossier));
    EXPECT_EQ(fs::status(dossier).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(Chemins::fichiers(), dossier / "fichiers");
    EXPECT_FALSE(fs::exists(Chemins::fichiers()));
    EXPECT_EQ(Chemins::pages(), temp.chemin());
}

}  // namespace
}  // namespace sorvenia
