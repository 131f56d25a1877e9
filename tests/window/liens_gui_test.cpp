// Links opened elsewhere, in a real window (fake web views): a tab behind leaves the page,
// the field and the keyboard where they were; a tab in front takes them; a window opens in
// front of this one with the link as its only tab.

#include "app/banc_application.hpp"

namespace sorvenia::test {
namespace {

class LiensGui : public BancApplication {};

TEST_F(LiensGui, ChaqueDispositionDansLaFenetre) {
    lancer();
    fenetres().detruireToutes();
    auto& f = delegue.nouvelleFenetre({"https://a.test/"});
    attendre([&] { return f.get_mapped(); });
    auto& ouvreur = onglet(f, 0);
    vue(ouvreur).visiter("https://a.test/", "A");
    auto* page = vue(ouvreur).widget();

    struct Cas {
        const char* quoi;
        DispositionLien disposition;
        std::vector<std::string> onglets;  // this window's, after
        std::size_t actif;
        std::size_t fenetres;
    };
    const std::string l = "https://lien.test/";
    const Cas cas[] = {
        {"behind", DispositionLien::ongletFond, {"https://a.test/", l}, 0, 1},
        {"a second one behind, after the first", DispositionLien::ongletFond, {"https://a.test/", l, l}, 0, 1},
        {"in front, after them", DispositionLien::ongletPremierPlan, {"https://a.test/", l, l, l}, 3, 1},
        {"a window", DispositionLien::fenetre, {"https://a.test/", l, l, l}, 0, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        f.onglets().activer(ouvreur);
        page->grab_focus();
        vue(ouvreur).lienAilleurs.emit(l, c.disposition);
        attendre([&] { return fenetres().toutes().size() == c.fenetres; });
        EXPECT_EQ(urls(f), c.onglets);
        EXPECT_EQ(f.onglets().actif(), &onglet(f, c.actif));
        auto* montree = f.onglets().actif()->vue->widget();
        EXPECT_TRUE(montree->get_visible());
        if (c.actif == 0) {
            EXPECT_EQ(f.champ().get_text(), "https://a.test/");
            EXPECT_EQ(f.get_focus(), page);
            for (std::size_t i = 1; i < f.onglets().onglets().size(); ++i) {
                EXPECT_FALSE(onglet(f, i).vue->widget()->get_visible()) << i;
            }
        } else {
            EXPECT_FALSE(page->get_visible());
            EXPECT_EQ(f.get_focus(), montree);
        }
    }
    ASSERT_EQ(fenetres().toutes().size(), 2u);
    auto& nouvelle = *fenetres().toutes()[1];
    EXPECT_EQ(urls(nouvelle), std::vector<std::string>{l});
    EXPECT_TRUE(nouvelle.get_visible());
    EXPECT_EQ(vue(onglet(nouvelle, 0)).chargements, std::vector<std::string>{l});
}

}  // namespace
}  // namespace sorvenia::test
