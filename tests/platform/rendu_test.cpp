/*
 * Checks, on temporary folders, that graphics hardware is reported only where a card or render
 * node exists.
 */
#include "platform/rendu.hpp"

#include <gtest/gtest.h>

#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {

TEST(Rendu, MaterielGraphiqueSeulementAvecUnPeripheriqueDeCarte) {
    test::DossierTemp temp;
    EXPECT_FALSE(Rendu::materielGraphique(temp / "absent"));
    // A folder that exists but holds only a subfolder does not count.
    std::filesystem::create_directories(temp / "vide" / "by-path");
    EXPECT_FALSE(Rendu::materielGraphique(temp / "vide"));
    for (const char* nom : {"card0", "renderD128"}) {
        const auto dossier = temp / (std::string("avec-") + nom);
        std::filesystem::create_directories(dossier);
        // An empty ordinary file is enough for a yes.
        test::DossierTemp::ecrire(dossier / nom, "");
        EXPECT_TRUE(Rendu::materielGraphique(dossier)) << nom;
    }
}

}  // namespace
}  // namespace sorvenia
