// The tabs at their site's zoom level, on fake views: the store is the one truth, every tab of
// a site follows it, in this window and in another one, and a view made later starts from it.

#include <memory>

#include "settings/zoom_sites.hpp"
#include "window/banc_onglets.hpp"

namespace sorvenia::test {
namespace {

class ZoomOngletsTest : public BancOnglets {
public:
    // A window's tabs on the shared store.
    std::unique_ptr<Onglets> fenetre() {
        Services s{fabrique, reglages, horloge, studio, historique, dossier / "fichiers", {}, {}};
        s.zoom = &sites;
        return std::make_unique<Onglets>(s);
    }
    static VueFactice& vue(Onglets& o, std::size_t i) { return dynamic_cast<VueFactice&>(*o.onglets().at(i)->vue); }

    ZoomSites sites{dossier / "zoom.json"};
};

TEST_F(ZoomOngletsTest, EveryTabOfTheSiteFollowsAcrossWindows) {
    auto une = fenetre();
    auto autre = fenetre();
    une->ouvrir("https://a.test/1");
    une->ouvrir("https://b.test/");
    une->ouvrir("https://a.test/2");  // active
    autre->ouvrir("https://a.test/3");
    int changes = 0;
    une->zoom().change.connect([&] { ++changes; });

    une->zoom().changer(*une->actif(), SensZoom::avant);
    une->zoom().changer(*une->actif(), SensZoom::avant);
    EXPECT_DOUBLE_EQ(vue(*une, 2).niveauZoom, 1.25);
    EXPECT_DOUBLE_EQ(vue(*une, 0).niveauZoom, 1.25);  // hidden, same site
    EXPECT_DOUBLE_EQ(vue(*une, 1).niveauZoom, 1.0);   // another site
    EXPECT_DOUBLE_EQ(vue(*autre, 0).niveauZoom, 1.25);  // another window
    EXPECT_DOUBLE_EQ(une->zoom().niveau(*une->actif()), 1.25);
    EXPECT_EQ(changes, 2);

    autre->zoom().changer(*autre->actif(), SensZoom::reel);
    EXPECT_DOUBLE_EQ(vue(*une, 0).niveauZoom, 1.0);
    EXPECT_DOUBLE_EQ(vue(*une, 2).niveauZoom, 1.0);
    EXPECT_EQ(sites.taille(), 0u);
}

// The engine keeps a view's level from page to page: each page committed takes its own site's.
TEST_F(ZoomOngletsTest, APageCommittedTakesItsSiteLevel) {
    sites.fixer("a.test", 1.5);
    sites.fixer("sorvenia:", 0.8);
    auto une = fenetre();
    une->ouvrir("https://a.test/");
    auto& v = vue(*une, 0);
    EXPECT_DOUBLE_EQ(v.niveauZoom, 1.5);  // before its first page draws
    v.demarrerChargement("https://b.test/");
    EXPECT_DOUBLE_EQ(v.niveauZoom, 1.5);  // still showing a.test
    v.repondre();
    EXPECT_DOUBLE_EQ(v.niveauZoom, 1.0);
    v.visiter(accueil, "Accueil");
    EXPECT_DOUBLE_EQ(v.niveauZoom, 0.8);  // internal pages share a level of their own
    v.visiter("https://A.test/x", "A");
    EXPECT_DOUBLE_EQ(v.niveauZoom, 1.5);
}

TEST_F(ZoomOngletsTest, AnUnloadedTabComesBackAtItsLevel) {
    auto une = fenetre();
    une->ouvrir("https://a.test/");
    une->ouvrir("https://b.test/");
    une->decharger(*une->onglets()[0]);
    ASSERT_FALSE(une->onglets()[0]->vue);
    sites.fixer("a.test", 2.0);  // changed meanwhile, elsewhere
    une->activer(*une->onglets()[0]);
    EXPECT_DOUBLE_EQ(vue(*une, 0).niveauZoom, 2.0);

    // A window without the shared store keeps its own levels.
    onglets.ouvrir("https://a.test/");
    EXPECT_DOUBLE_EQ(BancOnglets::vue(0).niveauZoom, 1.0);
    onglets.zoom().changer(*onglets.actif(), SensZoom::arriere);
    EXPECT_DOUBLE_EQ(BancOnglets::vue(0).niveauZoom, 0.9);
    EXPECT_DOUBLE_EQ(sites.niveau("a.test"), 2.0);
}

}  // namespace
}  // namespace sorvenia::test
