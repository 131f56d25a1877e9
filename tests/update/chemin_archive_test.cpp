#include <gtest/gtest.h>

#include "update/chemin_archive.hpp"

namespace sorvenia::MiseAJour {
namespace {

TEST(CheminArchive, NomsDEntrees) {
    struct Cas {
        std::string nom;
        const char* chemin;  // nullptr: refused
    };
    const Cas cas[] = {
        {"sorvenia/bin/sorvenia", "sorvenia/bin/sorvenia"},
        {"sorvenia/bin/", "sorvenia/bin"},
        {"./sorvenia//share/./a", "sorvenia/share/a"},
        {"a..b/c..", "a..b/c.."},
        {"../evil", nullptr},
        {"sorvenia/../../evil", nullptr},
        {"sorvenia/..", nullptr},
        {"/etc/passwd", nullptr},
        {"//etc/passwd", nullptr},
        {"a\\..\\..\\evil", nullptr},
        {std::string("a\0/../../b", 10), nullptr},
        {"", nullptr},
        {".", nullptr},
        {"./", nullptr},
    };
    for (const auto& c : cas) {
        const auto chemin = cheminEntree(c.nom);
        if (c.chemin) {
            ASSERT_TRUE(chemin) << c.nom;
            EXPECT_EQ(chemin->string(), c.chemin);
        } else {
            EXPECT_FALSE(chemin) << c.nom << " -> " << chemin->string();
        }
    }
}

TEST(CheminArchive, CiblesDeLiens) {
    struct Cas {
        const char* lien;
        const char* cible;
        bool interieur;
    };
    const Cas cas[] = {
        {"app/lib/libx.so", "libx.so.1", true},
        {"app/lib/libx.so", "../share/x", true},
        {"app/lib/libx.so", "../../app/x", true},
        {"app/lib/libx.so", "../../../x", false},
        {"app/lien", "..", true},
        {"app/lien", "../..", false},
        {"app/a/b/lien", "../../../../etc", false},
        {"lien", "/etc/passwd", false},
        {"app/lien", "x/../../../y", false},
        {"app/lien", "", false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(lienInterieur(c.lien, c.cible), c.interieur) << c.lien << " -> " << c.cible;
    }
}

}  // namespace
}  // namespace sorvenia::MiseAJour
