// Zoom in real windows with fake web views: the keys and the wheel change the level of the
// active tab's site, every tab of that site follows, the address field shows the level and a
// click on it goes back to 100 %; the level is in the profile's file for the next run.

#include "app/banc_application.hpp"
#include "settings/zoom_sites.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

class ZoomGui : public BancApplication {
public:
    Fenetre& ouvrir(const std::vector<std::string>& adresses) {
        auto& f = seuleFenetre(adresses);
        x.focaliser(f);
        return f;
    }
    std::filesystem::path fichier() { return profil.chemins().dossier / "zoom.json"; }
    EntreesX11 x;
};

TEST_F(ZoomGui, LesTouchesChangentLeSiteEtLePastilleRevientA100) {
    auto& f = ouvrir({"https://a.test/1", "https://b.test/", "https://a.test/2"});
    auto& actif = vue(onglet(f, 2));
    auto& memeSite = vue(onglet(f, 0));
    auto& autreSite = vue(onglet(f, 1));
    EXPECT_FALSE(f.champ().zoom());

    struct Cas {
        const char* nom;
        std::vector<KeySym> touches;
        double niveau;
    };
    const Cas cas[] = {
        {"Ctrl+=", {XK_Control_L, XK_equal}, 1.1},
        {"Ctrl++", {XK_Control_L, XK_Shift_L, XK_equal}, 1.25},
        {"Ctrl+keypad +", {XK_Control_L, XK_KP_Add}, 1.5},
        {"Ctrl+-", {XK_Control_L, XK_minus}, 1.25},
        {"Ctrl+keypad -", {XK_Control_L, XK_KP_Subtract}, 1.1},
        {"Ctrl+0", {XK_Control_L, XK_0}, 1.0},
        {"Ctrl+- again", {XK_Control_L, XK_minus}, 0.9},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        x.taper(c.touches);
        EXPECT_DOUBLE_EQ(actif.niveauZoom, c.niveau);
        EXPECT_DOUBLE_EQ(memeSite.niveauZoom, c.niveau);
        EXPECT_DOUBLE_EQ(autreSite.niveauZoom, 1.0);
        EXPECT_DOUBLE_EQ(profil.zoom().niveau("a.test"), c.niveau);
    }
    EXPECT_EQ(f.champ().zoom(), "90\u00a0%");

    // Another window on the same site follows too, and shows the level in its own field.
    auto& g = delegue.nouvelleFenetre({"https://a.test/3"});
    attendre([&] { return g.champ().get_width() > 0; });
    EXPECT_DOUBLE_EQ(vue(onglet(g, 0)).niveauZoom, 0.9);
    EXPECT_EQ(g.champ().zoom(), "90\u00a0%");
    x.focaliser(f);
    x.taper({XK_Control_L, XK_equal});
    x.taper({XK_Control_L, XK_equal});
    EXPECT_DOUBLE_EQ(vue(onglet(g, 0)).niveauZoom, 1.1);
    EXPECT_EQ(g.champ().zoom(), "110\u00a0%");

    // Another site in front: its own level, no badge.
    f.onglets().activer(onglet(f, 1));
    EXPECT_FALSE(f.champ().zoom());
    f.onglets().activer(onglet(f, 2));
    ASSERT_EQ(f.champ().zoom(), "110\u00a0%");

    // A click on the badge: 100 % everywhere, the badge gone, the page kept the keyboard.
    attendre([&] { return !f.champ().cadreZoom().vide(); });
    const auto badge = f.champ().cadreZoom();
    ASSERT_FALSE(badge.vide());
    EXPECT_GT(badge.x, f.champ().get_width() / 2);
    // A hand over it, as over a link; the text's own cursor elsewhere.
    x.survoler(f.champ(), badge.milieuX(), badge.milieuY());
    ASSERT_TRUE(f.champ().get_cursor());
    EXPECT_EQ(f.champ().get_cursor()->get_name(), "pointer");
    x.survoler(f.champ(), badge.x - 40, badge.milieuY());
    EXPECT_FALSE(f.champ().get_cursor());
    x.cliquer(f.champ(), badge.milieuX(), badge.milieuY());
    EXPECT_DOUBLE_EQ(actif.niveauZoom, 1.0);
    EXPECT_DOUBLE_EQ(vue(onglet(g, 0)).niveauZoom, 1.0);
    EXPECT_FALSE(f.champ().zoom());
    EXPECT_FALSE(g.champ().zoom());
    EXPECT_FALSE(champAuClavier(f));
    EXPECT_EQ(ZoomSites(fichier()).taille(), 0u);
}

// One notch of the wheel with Ctrl held is one step, on the tab under the pointer; without
// Ctrl the wheel is the page's.
TEST_F(ZoomGui, CtrlMoletteSurLaPage) {
    auto& f = ouvrir({"https://a.test/"});
    auto& page = *onglet(f, 0).vue->widget();
    const double mx = page.get_width() / 2.0, my = page.get_height() / 2.0;
    x.tourner(page, mx, my, -1, {XK_Control_L});
    EXPECT_DOUBLE_EQ(vue(onglet(f, 0)).niveauZoom, 1.1);
    x.tourner(page, mx, my, -2, {XK_Control_L});
    EXPECT_DOUBLE_EQ(vue(onglet(f, 0)).niveauZoom, 1.5);
    x.tourner(page, mx, my, 4, {XK_Control_L});
    EXPECT_DOUBLE_EQ(vue(onglet(f, 0)).niveauZoom, 0.9);
    x.tourner(page, mx, my, 3);
    EXPECT_DOUBLE_EQ(vue(onglet(f, 0)).niveauZoom, 0.9);
    EXPECT_EQ(f.champ().zoom(), "90\u00a0%");
}

// The level outlives the tab's view and the run: an unloaded tab comes back at it, and the
// next run reads it from the profile.
TEST_F(ZoomGui, ApresDechargementEtRedemarrage) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    f.onglets().activer(onglet(f, 0));
    x.taper({XK_Control_L, XK_equal});
    x.taper({XK_Control_L, XK_equal});
    f.onglets().decharger(onglet(f, 0));
    ASSERT_FALSE(onglet(f, 0).vue);
    f.onglets().activer(onglet(f, 1));
    f.onglets().activer(onglet(f, 0));
    ASSERT_TRUE(onglet(f, 0).vue);
    EXPECT_DOUBLE_EQ(vue(onglet(f, 0)).niveauZoom, 1.25);
    EXPECT_EQ(f.champ().zoom(), "125\u00a0%");

    // The next run: a profile made afresh on the same folder, its window's restored tab.
    Profil suivant(profil.chemins());
    EXPECT_DOUBLE_EQ(suivant.zoom().niveau("a.test"), 1.25);
    EXPECT_DOUBLE_EQ(suivant.zoom().niveau("b.test"), 1.0);
}

}  // namespace
}  // namespace sorvenia::test
