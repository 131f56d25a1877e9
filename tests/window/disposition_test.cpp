// Window layout from its size and which toolbar buttons are shown.

#include <gtest/gtest.h>

#include "views/logique/geometrie_bandeau.hpp"
#include "window/logique/disposition.hpp"

namespace sorvenia {

// Beside the type, where the test framework's lookup finds it.
void PrintTo(const Cadre& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ", " << c.largeur << ", " << c.hauteur << ")";
}

namespace {

// The zone gets the height the two bands leave, 820 - 40 - 44 = 736. Button rectangles count from
// the toolbar's own top, so y 8 centres a height of 28 in its 44.
TEST(Disposition, BandesDuHaut) {
    const auto d = disposer(1280, 820, {});
    EXPECT_EQ(d.bandeau, (Cadre{0, 0, 1280, 40}));
    EXPECT_EQ(d.barre, (Cadre{0, 40, 1280, 44}));
    EXPECT_EQ(d.zone, (Cadre{0, 84, 1280, 736}));
    EXPECT_EQ(d.retour, (Cadre{10, 8, 30, 28}));
    EXPECT_EQ(d.avance, (Cadre{42, 8, 30, 28}));
    EXPECT_EQ(d.recharge, (Cadre{74, 8, 30, 28}));
}

// The window's buttons stay left of the first tab, whatever the window's size, so that a
// press on the tab's icon reaches the tab.
TEST(Disposition, BoutonsDeLaFenetreAvantLePremierOnglet) {
    for (const auto& [W, H] : {std::pair{1280.0, 820.0}, std::pair{640.0, 400.0}}) {
        const auto d = disposer(W, H, {});
        EXPECT_EQ(d.fermer, (Cadre{6, 13, 20, 20}));
        EXPECT_EQ(d.reduire, (Cadre{30, 13, 20, 20}));
        EXPECT_EQ(d.agrandir, (Cadre{54, 13, 20, 20}));
        const auto premier = bandeau::Geometrie(W, d.bandeau.hauteur, 1).onglet(0);
        EXPECT_LT(d.agrandir.x + d.agrandir.largeur, premier.x);
        // Fails if either side moves alone: the button's middle is 13 + 10 = 23, and the tab's
        // must be the same.
        EXPECT_EQ(d.fermer.y + d.fermer.hauteur / 2, premier.milieuY());
    }
}

TEST(Disposition, BoutonsDeDroiteEtChamp) {
    struct Cas {
        const char* nom;
        BoutonsVisibles boutons;
        double champLargeur;
        std::optional<double> etoileX, studioX, telechargementsX = std::nullopt;
    };
    // Right-hand buttons are packed from the window's edge: 1280 - 10 - 30 = 1240, then one every
    // 34. With the star, the field ends at 112 + 1016 = 1128, the star runs from 1132 to 1162, and
    // 10 remain before the VPN button. Each button added or removed changes the field by 34; with
    // both extras shown, the downloads keep 1138 and the studio moves to 1104.
    const Cas cas[] = {
        {"étoile visible", {}, 1016, 1132, std::nullopt},
        {"étoile cachée", {.etoile = false}, 1050, std::nullopt, std::nullopt},
        {"studio montré", {.studio = true}, 982, 1098, 1138},
        {"studio sans étoile", {.studio = true, .etoile = false}, 1016, std::nullopt, 1138},
        {"téléchargements", {.telechargements = true}, 982, 1098, std::nullopt, 1138},
        {"téléchargements et studio", {.studio = true, .telechargements = true}, 948, 1064, 1138, 1104},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto d = disposer(1280, 820, c.boutons);
        EXPECT_EQ(d.reglages, (Cadre{1240, 8, 30, 28}));
        EXPECT_EQ(d.historique, (Cadre{1206, 8, 30, 28}));
        EXPECT_EQ(d.vpn, (Cadre{1172, 8, 30, 28}));
        EXPECT_EQ(d.champ, (Cadre{112, 7, c.champLargeur, 30}));
        // A hidden button has no rectangle, so wrapping x in an optional checks presence and
        // position in one comparison.
        EXPECT_EQ(d.etoile ? std::optional{d.etoile->x} : std::nullopt, c.etoileX);
        EXPECT_EQ(d.studio ? std::optional{d.studio->x} : std::nullopt, c.studioX);
        EXPECT_EQ(d.telechargements ? std::optional{d.telechargements->x} : std::nullopt, c.telechargementsX);
    }
}

TEST(Disposition, UnBoutonCacheNeLaissePasDeTrou) {
    const auto d = disposer(1280, 820, {.historique = false});
    EXPECT_EQ(d.historique, std::nullopt);
    // The VPN button takes the x the history button has when shown, instead of 1172.
    EXPECT_EQ(d.vpn, (Cadre{1206, 8, 30, 28}));
}

// Sizes stop at zero instead of going negative: 50 - 84 would give the zone -34. The star is
// placed from the field's end, here 112 + 0 + 4 = 116, not from the right edge.
TEST(Disposition, FenetreTropEtroiteOuTropBasse) {
    const auto d = disposer(200, 50, {.studio = true});
    EXPECT_EQ(d.champ.largeur, 0);
    EXPECT_EQ(d.champ.x, 112);
    EXPECT_EQ(d.zone.hauteur, 0);
    EXPECT_EQ(d.etoile, (Cadre{116, 8, 30, 28}));
}

}  // namespace
}  // namespace sorvenia
