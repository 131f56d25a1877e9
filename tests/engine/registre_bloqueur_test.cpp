#include "engine/logique/registre_bloqueur.hpp"

#include <gtest/gtest.h>

namespace sorvenia {
namespace {

TEST(RegistreBloqueur, EmpreinteSuitLeTexteEtSeulementLui) {
    const std::string e = Bloqueur::empreinte("pub.example\n");
    EXPECT_EQ(e.size(), 64u);
    EXPECT_EQ(e, Bloqueur::empreinte("pub.example\n"));
    EXPECT_NE(e, Bloqueur::empreinte("pub.example\n\n"));
    EXPECT_NE(e, Bloqueur::empreinte("pub.exampl\n"));
    EXPECT_NE(Bloqueur::empreinte(""), Bloqueur::empreinte(std::string(1, '\0')));
}

TEST(RegistreBloqueur, RelitCeQuIlEcrit) {
    const RegistreBloqueur r{Bloqueur::empreinte("x\n"), 2, 23, 5, {"sorvenia-pubs", "sorvenia-pubs-2", "sorvenia-pubs-5"}};
    const auto relu = Bloqueur::lireRegistre(Bloqueur::ecrireRegistre(r));
    ASSERT_TRUE(relu);
    EXPECT_EQ(relu->empreinte, r.empreinte);
    EXPECT_EQ(relu->identifiants, r.identifiants);
    EXPECT_EQ(relu->lotsFaits, 2u);
    EXPECT_EQ(relu->lotsTotal, 23u);
    EXPECT_EQ(relu->essais, 5u);
    EXPECT_FALSE(relu->complet());
}

// A record that is torn, edited or foreign is no record: the lists are compiled again.
TEST(RegistreBloqueur, RefuseToutRegistreDouteux) {
    const std::string e = Bloqueur::empreinte("x\n");
    const std::string cas[] = {
        "",
        e + "\n1 1 1\n",                           // no list
        e + "\n1 1 1\nsorvenia-pubs",              // cut before the last line feed
        e + "\n1 1\nsorvenia-pubs\n",             // counts cut
        e + "\n1 1 1 \nsorvenia-pubs\n",
        e + "\n-1 1 1\nsorvenia-pubs\n",
        e + "\n0 1 1\nsorvenia-pubs\n",           // nothing done
        e + "\n2 1 2\nsorvenia-pubs\n",           // more done than there are
        e + "\n1 1 0\nsorvenia-pubs\n",           // fewer tries than lists
        e + "\n1 1 99999999999999999999999\nsorvenia-pubs\n",
        e.substr(0, 63) + "\n1 1 1\nsorvenia-pubs\n",  // short fingerprint
        std::string(64, 'G') + "\n1 1 1\nsorvenia-pubs\n",
        e + "\n1 1 1\nSorvenia-Pubs\n",            // not an identifier we give
        e + "\n1 1 1\n../../fichier\n",
        e + "\n1 1 2\n\nsorvenia-pubs\n",          // blank line
        e + "\n1 1 1\nsorvenia-pubs\r\n",
        e + "\n1 1 2\nsorvenia-pubs\n" + std::string(65, 'a') + "\n",
    };
    EXPECT_TRUE(Bloqueur::lireRegistre(e + "\n1 1 1\nsorvenia-pubs\n"));
    for (const auto& texte : cas) EXPECT_FALSE(Bloqueur::lireRegistre(texte)) << texte;
}

}  // namespace
}  // namespace sorvenia
