// Find in page without the display: the count the bar shows, our own index over the engine's
// steps, counts that arrive late, one state per tab, the selection that fills the field.

#include <gtest/gtest.h>

#include "interfaces/vue_web.hpp"
#include "window/logique/recherche.hpp"

namespace sorvenia {
namespace {

TEST(RechercheOnglet, CompteAffiche) {
    struct Cas {
        const char* texte;
        std::optional<unsigned> total;
        int pas;  // steps forward (negative: back) after the count
        const char* attendu;
    };
    const Cas cas[] = {
        {"", 5, 0, ""},                                  // nothing typed: nothing said
        {"chat", std::nullopt, 0, ""},                   // not counted yet
        {"chat", 0, 0, "Aucun résultat"},
        {"chat", 0, 3, "Aucun résultat"},                // steps over nothing stay there
        {"chat", 12, 0, "1 sur 12"},
        {"chat", 12, 2, "3 sur 12"},
        {"chat", 12, 12, "1 sur 12"},                    // wraps around forwards
        {"chat", 12, -1, "12 sur 12"},                   // and backwards
        {"chat", 12, -13, "12 sur 12"},
        {"chat", 1, 4, "1 sur 1"},
        {"chat", 1000, -1, "1000 sur 1000"},
        {"chat", 1001, 0, "Plus de 1000 résultats"},      // the engine gave up counting
        {"chat", 0xffffffffu, 2, "Plus de 1000 résultats"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.texte) + " " + std::to_string(c.total.value_or(99)) + " " + std::to_string(c.pas));
        RechercheOnglet r;
        r.saisir(c.texte);
        if (c.total) r.compter(*c.total);
        for (int i = 0; i < std::abs(c.pas); ++i) c.pas > 0 ? r.suivant() : r.precedent();
        EXPECT_EQ(r.compte(), c.attendu);
    }
}

// Each keystroke asks for a count; only the last text's counts the bar, whatever the earlier
// ones answer on their way. The index goes back to the first with each new text.
TEST(RechercheOnglet, SeulLeDernierTexteCompte) {
    RechercheOnglet r;
    r.saisir("c");
    r.saisir("ch");
    r.saisir("cha");
    r.compter(40);  // for "c"
    r.compter(9);   // for "ch"
    EXPECT_EQ(r.compte(), "");
    r.compter(3);
    EXPECT_EQ(r.compte(), "1 sur 3");
    r.suivant();
    EXPECT_EQ(r.compte(), "2 sur 3");
    r.compter(7);  // nothing was asked: a stray count changes nothing
    EXPECT_EQ(r.compte(), "2 sur 3");

    r.saisir("chat");
    EXPECT_EQ(r.compte(), "");
    EXPECT_EQ(r.courant(), 0u);
    r.suivant();  // before the count: no index to move
    r.compter(2);
    EXPECT_EQ(r.compte(), "1 sur 2");

    // The tab got a new view (unloaded, shown again): what the old one owed never comes.
    r.saisir("chati");
    r.nouvelleVue();
    r.saisir("chat");
    r.compter(6);
    EXPECT_EQ(r.compte(), "1 sur 6");

    // Emptied while a count is on its way: that count is void, and nothing is shown.
    r.saisir("chatte");
    r.saisir("");
    r.compter(1);
    EXPECT_EQ(r.compte(), "");
    EXPECT_FALSE(r.total());
}

TEST(RecherchesOnglets, UnEtatParOngletQuiPartAvecLui) {
    int a = 0, b = 0, c = 0;
    RecherchesOnglets etats;
    etats.de(&a).saisir("alpha");
    etats.de(&a).ouverte = true;
    etats.de(&b).saisir("beta");
    EXPECT_EQ(etats.de(&a).texte(), "alpha");
    EXPECT_TRUE(etats.de(&a).ouverte);
    EXPECT_EQ(etats.de(&b).texte(), "beta");
    EXPECT_FALSE(etats.de(&b).ouverte);
    EXPECT_EQ(etats.trouver(&c), nullptr);  // looking does not make one

    etats.garderSeulement({&b, &c});
    EXPECT_EQ(etats.trouver(&a), nullptr);
    ASSERT_NE(etats.trouver(&b), nullptr);
    EXPECT_EQ(etats.trouver(&b)->texte(), "beta");
    EXPECT_EQ(etats.de(&a).texte(), "");  // a new tab at the old one's place starts blank
}

TEST(TexteDeSelection, PremiereLigneRogneeEtBornee) {
    const std::string long300(300, 'x');
    const std::string e199 = std::string(199, 'e') + "é";  // 200 characters, 201 bytes
    const std::pair<std::string, std::string> cas[] = {
        {"", ""},
        {"   \n\t\n", ""},
        {"  Bonjour le monde  ", "Bonjour le monde"},
        {"\n\n  premier \n second", "premier"},
        {"ligne\r\nautre", "ligne"},
        {long300, std::string(200, 'x')},
        {e199 + "suite", e199},                                // cut after a character, not in it
        {std::string(199, 'a') + " b", std::string(199, 'a')}, // a cut that ends on a space
        {std::string("ab\0cd", 5), "ab"},
        {"ok\xff\xfe", "ok"},                                  // what is not text goes
    };
    for (const auto& [selection, attendu] : cas) {
        SCOPED_TRACE(selection.substr(0, 30));
        EXPECT_EQ(texteDeSelection(selection), attendu);
    }
}

TEST(ReserverBarreRecherche, PrendLeHautDeLaZone) {
    Cadre zone{0, 84, 1280, 736};
    EXPECT_EQ(reserverBarreRecherche(zone), (Cadre{0, 84, 1280, 40}));
    EXPECT_EQ(zone, (Cadre{0, 124, 1280, 696}));
    Cadre petite{0, 84, 640, 25};  // never more than the page area has
    EXPECT_EQ(reserverBarreRecherche(petite), (Cadre{0, 84, 640, 25}));
    EXPECT_EQ(petite, (Cadre{0, 109, 640, 0}));
}

}  // namespace
}  // namespace sorvenia
