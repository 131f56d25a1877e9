// The zoom on the real engine: the level of a site is the page's (it lays out in fewer CSS
// pixels), each page of the tab takes its own site's level, and the next run, reading the
// profile's file afresh, opens the site at its level.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "settings/zoom_sites.hpp"
#include "support/banc_fenetres.hpp"
#include "support/serveur_local.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;

class ZoomE2e : public test::BancFenetres {
protected:
    ZoomE2e() {
        serveur_.page("/a.html", "text/html", "<title>A</title><p>A</p>");
        serveur_.page("/b.html", "text/html", "<title>B</title><p>B</p>");
    }
    Services avec(ZoomSites& sites) {
        auto s = services();
        s.zoom = &sites;
        return s;
    }
    fs::path fichier() const { return chemins().dossier / "zoom.json"; }
    static bool affiche(Onglet& o, const std::string& titre) {
        return o.vue && !o.vue->enChargement() && o.vue->titre() == titre;
    }
    double largeurCss(VueWeb& vue) {
        const auto l = evaluer(vue, "window.innerWidth");
        return l ? std::stod(*l) : 0;
    }

    test::ServeurLocal serveur_;
};

TEST_F(ZoomE2e, LeNiveauDuSiteSurLaPageEtAuLancementSuivant) {
    const auto a = serveur_.adresse("/a.html", "a.localhost");
    const auto b = serveur_.adresse("/b.html", "b.localhost");
    double largeur100 = 0;
    {
        ZoomSites sites(fichier());
        auto& f = ouvrir({a}, avec(sites));
        auto& o = *f.onglets().actif();
        ASSERT_TRUE(attendre([&] { return affiche(o, "A"); }));
        ASSERT_TRUE(attendre([&] { return largeurCss(*o.vue) > 600; }));
        largeur100 = largeurCss(*o.vue);
        f.zoomer(SensZoom::avant);
        f.zoomer(SensZoom::avant);
        EXPECT_DOUBLE_EQ(o.vue->zoom(), 1.25);
        EXPECT_TRUE(attendre([&] { return std::abs(largeurCss(*o.vue) - largeur100 / 1.25) < 2; }))
            << largeur100 << " then " << largeurCss(*o.vue);

        // Another site in the same tab is at its own level, and the first one at its own again.
        o.vue->charger(b);
        ASSERT_TRUE(attendre([&] { return affiche(o, "B"); }));
        EXPECT_DOUBLE_EQ(o.vue->zoom(), 1.0);
        EXPECT_EQ(f.champ().zoom(), std::nullopt);
        o.vue->charger(a);
        ASSERT_TRUE(attendre([&] { return affiche(o, "A"); }));
        EXPECT_DOUBLE_EQ(o.vue->zoom(), 1.25);
        EXPECT_EQ(f.champ().zoom(), "125\u00a0%");
        f.fermerFenetre();
        fenetres_.viderCorbeille();
    }

    // The next run: the store read afresh from its file, a new window on the site.
    ZoomSites relus(fichier());
    auto& g = ouvrir({a + "?encore"}, avec(relus));
    auto& o = *g.onglets().actif();
    ASSERT_TRUE(attendre([&] { return affiche(o, "A"); }));
    EXPECT_DOUBLE_EQ(o.vue->zoom(), 1.25);
    EXPECT_TRUE(attendre([&] { return std::abs(largeurCss(*o.vue) - largeur100 / 1.25) < 2; }))
        << largeurCss(*o.vue);
    EXPECT_EQ(g.champ().zoom(), "125\u00a0%");
}

}  // namespace
}  // namespace sorvenia
