// Closed tabs and windows coming back through the application's commands: to their own
// window and place, or to the active window once theirs is closed; whole windows; the menu
// items greyed while there is nothing to reopen.

#include "app/banc_application.hpp"

namespace sorvenia::test {
namespace {

using Rouvrir = BancApplication;

bool actif(Rouvrir& banc, const char* action) { return banc.application->lookup_action(action)->get_enabled(); }

TEST_F(Rouvrir, LesOngletsReviennentASaPlaceDansLeurFenetre) {
    lancer();
    EXPECT_FALSE(actif(*this, "rouvrirOnglet"));
    EXPECT_FALSE(actif(*this, "rouvrirFenetre"));
    auto& f = delegue.nouvelleFenetre({"https://a.test/", "https://b.test/", "https://c.test/", "https://d.test/"});
    auto& autre = delegue.nouvelleFenetre({"https://ailleurs.test/"});
    vue(onglet(f, 1)).etat = "b et son passé";
    f.onglets().fermer(onglet(f, 1));  // b
    f.onglets().fermer(onglet(f, 2));  // d
    f.onglets().fermer(onglet(f, 0));  // a
    EXPECT_TRUE(actif(*this, "rouvrirOnglet"));
    EXPECT_EQ(urls(f), std::vector<std::string>{"https://c.test/"});

    // In their own window, not the newer one, newest first, each where it stood.
    const std::vector<std::string> apres[] = {
        {"https://a.test/", "https://c.test/"},
        {"https://a.test/", "https://c.test/", "https://d.test/"},
        {"https://a.test/", "https://b.test/", "https://c.test/", "https://d.test/"},
    };
    for (const auto& attendu : apres) {
        application->activate_action("rouvrirOnglet");
        EXPECT_EQ(urls(f), attendu);
    }
    EXPECT_EQ(urls(autre), std::vector<std::string>{"https://ailleurs.test/"});
    EXPECT_EQ(f.onglets().decrire(), "0 1* 2 3");
    EXPECT_EQ(vue(onglet(f, 1)).etatsRepris, std::vector<std::string>{"b et son passé"});
    EXPECT_FALSE(actif(*this, "rouvrirOnglet"));
    application->activate_action("rouvrirOnglet");  // nothing left: nothing happens
    EXPECT_EQ(urls(f).size(), 4u);
}

TEST_F(Rouvrir, ApresSaFenetreUnOngletVaDansLaFenetreActiveEtLaFenetreRevientEntiere) {
    lancer();
    auto& premiere = *fenetres().toutes().front();
    auto& f = delegue.nouvelleFenetre({"https://x.test/", "https://y.test/", "https://z.test/"});
    vue(onglet(f, 2)).etat = "z et son passé";
    f.onglets().fermer(onglet(f, 1));  // y, alone on the tab stack
    f.onglets().activer(onglet(f, 1));  // z
    f.fermerFenetre();
    fenetres().viderCorbeille();
    EXPECT_TRUE(actif(*this, "rouvrirFenetre"));
    ASSERT_EQ(fenetres().toutes().size(), 1u);

    // Its window gone, y comes at the end of the window the commands act on.
    application->activate_action("rouvrirOnglet");
    EXPECT_EQ(urls(premiere), (std::vector<std::string>{Fenetre::accueil, "https://y.test/"}));
    EXPECT_EQ(premiere.onglets().decrire(), "0 1*");

    // The window: its tabs in order, its active one shown with its state, the others unloaded.
    application->activate_action("rouvrirFenetre");
    EXPECT_FALSE(actif(*this, "rouvrirFenetre"));
    ASSERT_EQ(fenetres().toutes().size(), 2u);
    auto& revenue = *fenetres().toutes()[1];
    EXPECT_EQ(urls(revenue), (std::vector<std::string>{"https://x.test/", "https://z.test/"}));
    EXPECT_EQ(revenue.onglets().decrire(), "0u 1*");
    EXPECT_EQ(vue(onglet(revenue, 1)).etatsRepris, std::vector<std::string>{"z et son passé"});
    EXPECT_TRUE(revenue.get_visible());

    // A tab closed in it goes back to it, not to the first window.
    revenue.onglets().fermer(onglet(revenue, 0));
    application->activate_action("rouvrirOnglet");
    EXPECT_EQ(urls(revenue), (std::vector<std::string>{"https://x.test/", "https://z.test/"}));
}

TEST_F(Rouvrir, QuitterNEmpileRien) {
    lancer();
    delegue.nouvelleFenetre({"https://a.test/", "https://b.test/"});
    delegue.quitter();
    EXPECT_TRUE(delegue.fermes().sansOnglet());
    EXPECT_TRUE(delegue.fermes().sansFenetre());
}

}  // namespace
}  // namespace sorvenia::test
