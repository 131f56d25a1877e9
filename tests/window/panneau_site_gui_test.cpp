// The site panel in a real window with fake views: opened from the menu's command for a web
// page only, it shows the connection and the site's remembered choices, turns one over,
// takes the zoom back to 100 % and removes the site's data.

#include "app/banc_application.hpp"
#include "settings/permissions_sites.hpp"

namespace sorvenia::test {
namespace {

class PanneauSiteGui : public BancApplication {
public:
    Fenetre& ouvrir(const std::vector<std::string>& adresses) { return seuleFenetre(adresses); }
};

TEST_F(PanneauSiteGui, CeQueLeSiteTientEtCeQuOnPeutEnFaire) {
    auto& f = ouvrir({"http://127.0.0.1:8080/x"});
    vue(onglet(f, 0)).visiter("http://127.0.0.1:8080/x", "X");
    vue(onglet(f, 0)).securiteFactice = Securite::nonSure;
    profil.permissions().retenir("http://127.0.0.1:8080", GenrePermission::camera, true);
    profil.permissions().retenir("http://ailleurs.test", GenrePermission::position, true);
    f.zoomer(SensZoom::avant);

    application->activate_action("infosSite");
    laisser();
    auto& p = f.panneauSite();
    ASSERT_TRUE(p.ouvert());
    EXPECT_EQ(p.infos().titre, "127.0.0.1:8080");
    EXPECT_EQ(p.infos().connexion, "Connexion non sécurisée");
    ASSERT_EQ(p.infos().permissions.size(), 1u);
    EXPECT_EQ(p.infos().zoom, "110\u00a0%");

    p.basculer(GenrePermission::camera);  // its switch
    EXPECT_EQ(profil.permissions().choix("http://127.0.0.1:8080", GenrePermission::camera), false);
    EXPECT_EQ(profil.permissions().choix("http://ailleurs.test", GenrePermission::position), true);

    p.effacer();
    laisser();
    EXPECT_FALSE(p.ouvert());
    EXPECT_EQ(sitesEffaces, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(f.bulle().etat().texte(), "Les cookies et données de 127.0.0.1 sont effacés.");

    // The browser's own pages have no panel.
    f.onglets().ouvrir(Fenetre::accueil);
    application->activate_action("infosSite");
    laisser();
    EXPECT_FALSE(p.ouvert());
}

}  // namespace
}  // namespace sorvenia::test
