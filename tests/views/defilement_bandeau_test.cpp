// The tab strip once its tabs no longer fit: they scroll between two arrows, "+" and the tab
// list button stay at the right end, and any tab can be brought whole into view.

#include <gtest/gtest.h>

#include <set>

#include "views/logique/geometrie_bandeau.hpp"

namespace sorvenia::bandeau {
namespace {

constexpr std::size_t kNombres[] = {0, 1, 2, 7, 8, 9, 17, 18, 19, 20, 21, 30, 40, 41, 64, 100, 150, 199, 200};
constexpr double kLargeurs[] = {640, 641, 800, 1024, 1280, 1366, 1600, 1920, 2560};

bool dans(const Rectangle& petit, const Rectangle& grand) {
    return petit.x >= grand.x && petit.maxX() <= grand.maxX() && petit.y >= grand.y && petit.maxY() <= grand.maxY();
}
bool separes(const Rectangle& a, const Rectangle& b) { return a.maxX() <= b.x || b.maxX() <= a.x; }
std::pair<double, double> centre(const Rectangle& r) { return {r.milieuX(), r.milieuY()}; }

TEST(DefilementBandeau, LesBoutonsRestentDansLeBandeau) {
    for (double W : kLargeurs) {
        for (std::size_t n : kNombres) {
            SCOPED_TRACE(testing::Message() << W << " px, " << n << " onglets");
            const Geometrie g(W, 40, n);
            const Rectangle bandeau{debut, 0, W - debut, 40};
            EXPECT_EQ(g.deborde(), n * 60.0 > W - debut - 56);
            EXPECT_TRUE(dans(g.plus(), bandeau));
            EXPECT_TRUE(separes(g.plus(), g.vitre()));
            if (!g.deborde()) {
                EXPECT_TRUE(g.liste().vide());
                EXPECT_TRUE(g.flecheGauche().vide());
                EXPECT_EQ(g.decalageMax(), 0);
                if (n > 0) {
                    EXPECT_LE(g.onglet(n - 1).maxX(), g.plus().x);
                }
                continue;
            }
            EXPECT_DOUBLE_EQ(g.largeur(), 60);
            EXPECT_GT(g.decalageMax(), 0);
            for (const Rectangle& r : {g.flecheGauche(), g.flecheDroite(), g.liste()}) {
                EXPECT_TRUE(dans(r, bandeau));
                EXPECT_TRUE(separes(r, g.vitre()));
            }
            EXPECT_TRUE(separes(g.liste(), g.plus()));
            EXPECT_TRUE(separes(g.flecheDroite(), g.plus()));
            // The last tab at the far end sits right against the band's end: nothing past it.
            const Geometrie fin(W, 40, n, 1e9);
            EXPECT_DOUBLE_EQ(fin.decalage(), fin.decalageMax());
            EXPECT_DOUBLE_EQ(fin.onglet(n - 1).maxX(), fin.vitre().maxX());
            EXPECT_DOUBLE_EQ(Geometrie(W, 40, n, -50).onglet(0).x, g.vitre().x);
        }
    }
}

// Each tab, brought into view, is whole inside the band and takes a click on its middle;
// the tabs said to be in view are exactly those that show through the band.
TEST(DefilementBandeau, ChaqueOngletSeMontreEtPrendLeClic) {
    for (double W : kLargeurs) {
        for (std::size_t n : kNombres) {
            SCOPED_TRACE(testing::Message() << W << " px, " << n << " onglets");
            const Geometrie depart(W, 40, n);
            for (std::size_t i = 0; i < n; ++i) {
                const Geometrie g(W, 40, n, depart.montrer(i));
                ASSERT_TRUE(g.entierementVisible(i)) << "onglet " << i;
                const auto [x, y] = centre(g.onglet(i));
                ASSERT_EQ(g.pressionGauche(x, y, -1, {}), (Clic{Geste::activer, i})) << "onglet " << i;
                const Plage p = g.visibles();
                ASSERT_TRUE(i >= p.premier && i < p.fin);
                for (std::size_t j = 0; j < n; ++j) {
                    const Rectangle r = g.onglet(j);
                    const bool montre = r.maxX() > g.vitre().x && r.x < g.vitre().maxX();
                    ASSERT_EQ(j >= p.premier && j < p.fin, montre) << "onglet " << j << " avec " << i << " montré";
                }
            }
        }
    }
}

// Bringing a tab into view moves as little as it takes: from wherever the strip stands
// (after a resize too), a tab in view keeps its place, and the offset never passes the ends.
TEST(DefilementBandeau, MontrerBougeAuPlusPres) {
    for (double W : kLargeurs) {
        for (std::size_t n : {19, 40, 200}) {
            SCOPED_TRACE(testing::Message() << W << " px, " << n << " onglets");
            const Geometrie a(W, 40, n);
            for (double d : {0.0, 37.0, a.decalageMax() / 2, a.decalageMax()}) {
                const Geometrie g(W, 40, n, d);
                for (std::size_t i = 0; i < n; ++i) {
                    const double m = g.montrer(i);
                    ASSERT_GE(m, 0);
                    ASSERT_LE(m, g.decalageMax());
                    if (g.entierementVisible(i)) ASSERT_DOUBLE_EQ(m, g.decalage()) << i;
                    else ASSERT_DOUBLE_EQ(std::abs(m - d), std::min(std::abs(i * 60.0 - d),
                                                                   std::abs(i * 60.0 + 60 - g.vitre().largeur - d)));
                }
            }
            // The window grows or shrinks with tab `actif` in view: shown again from the old
            // offset, it is whole in view at the new width.
            for (double W2 : kLargeurs) {
                for (std::size_t actif : {std::size_t{0}, n / 2, n - 1}) {
                    const double avant = a.montrer(actif);
                    const Geometrie apres(W2, 40, n, avant);
                    EXPECT_TRUE(Geometrie(W2, 40, n, apres.montrer(actif)).entierementVisible(actif))
                        << W2 << " px, onglet " << actif;
                }
            }
        }
    }
}

// From either end, one arrow press after another shows every tab whole on the way, and stops
// at the other end; the arrow towards an end reached takes the press without doing anything.
TEST(DefilementBandeau, LesFlechesParcourentTout) {
    for (double W : kLargeurs) {
        for (std::size_t n : kNombres) {
            const Geometrie g0(W, 40, n);
            if (!g0.deborde()) continue;
            SCOPED_TRACE(testing::Message() << W << " px, " << n << " onglets");
            for (const bool versLaDroite : {true, false}) {
                Geometrie g(W, 40, n, versLaDroite ? 0 : 1e9);
                const Rectangle fleche = versLaDroite ? g.flecheDroite() : g.flecheGauche();
                const auto [x, y] = centre(fleche);
                std::set<std::size_t> vus;
                for (int pas = 0;; ++pas) {
                    ASSERT_LT(pas, 400);
                    for (std::size_t i = 0; i < n; ++i)
                        if (g.entierementVisible(i)) vus.insert(i);
                    const Clic c = g.pressionGauche(x, y, 0, {});
                    if (c.geste == Geste::rien) break;
                    ASSERT_EQ(c.geste, versLaDroite ? Geste::defilerDroite : Geste::defilerGauche);
                    const double d = g.defiler(versLaDroite ? g.pasFleche() : -g.pasFleche());
                    ASSERT_NE(d, g.decalage());
                    g = Geometrie(W, 40, n, d);
                }
                EXPECT_DOUBLE_EQ(g.decalage(), versLaDroite ? g.decalageMax() : 0);
                EXPECT_EQ(vus.size(), n);
                EXPECT_EQ(versLaDroite ? g.peutDefilerDroite() : g.peutDefilerGauche(), false);
            }
        }
    }
}

// The case first seen: 30 tabs in a 1280 px window.
TEST(DefilementBandeau, TrenteOngletsA1280) {
    const Geometrie g(1280, 40, 30);
    ASSERT_TRUE(g.deborde());
    EXPECT_EQ(g.vitre(), (Rectangle{108, 0, 1078, 40}));
    EXPECT_EQ(g.flecheGauche(), (Rectangle{81, 9, 26, 26}));
    EXPECT_EQ(g.flecheDroite(), (Rectangle{1188, 9, 26, 26}));
    EXPECT_EQ(g.plus(), (Rectangle{1218, 9, 26, 26}));
    EXPECT_EQ(g.liste(), (Rectangle{1248, 9, 26, 26}));
    EXPECT_EQ(g.visibles(), (Plage{0, 18}));  // the 18th shows in part
    EXPECT_DOUBLE_EQ(g.montrer(29), 30 * 60 - 1078);
    EXPECT_DOUBLE_EQ(g.montrer(5), 0);
    const Geometrie fin(1280, 40, 30, g.montrer(29));
    EXPECT_EQ(fin.visibles(), (Plage{12, 30}));
    EXPECT_EQ(fin.onglet(29), (Rectangle{1126, 6, 60, 34}));
    EXPECT_DOUBLE_EQ(g.pasFleche(), 8 * 60);

    const Geometrie milieu(1280, 40, 30, 100);  // tab 1 shows from 88 on, under the arrow
    struct Cas {
        double x, y;
        Clic clic;
    };
    const Cas cas[] = {
        {94, 20, {Geste::defilerGauche, 0}},
        {107.9, 20, {Geste::fenetre, 0}},   // between the arrow and the band
        {108, 20, {Geste::activer, 1}},     // the part of tab 1 left in view
        {150, 20, {Geste::activer, 2}},
        {1185, 20, {Geste::activer, 19}},
        {1186, 20, {Geste::fenetre, 0}},    // past the band, before the arrow
        {1200, 20, {Geste::defilerDroite, 0}},
        {1230, 20, {Geste::nouvelOnglet, 0}},
        {1260, 20, {Geste::liste, 0}},
        {1276, 20, {Geste::fenetre, 0}},
    };
    for (const auto& c : cas) EXPECT_EQ(milieu.pressionGauche(c.x, c.y, 2, {}), c.clic) << c.x;
    EXPECT_EQ(milieu.survolEn(94, 20), (Survol{surFlecheGauche, false}));
    EXPECT_EQ(milieu.survolEn(1200, 20), (Survol{surFlecheDroite, false}));
    EXPECT_EQ(milieu.survolEn(1260, 20), (Survol{surListe, false}));
    EXPECT_EQ(milieu.survolEn(100, 20), (Survol{surFlecheGauche, false}));  // tab 1 hides under it
    EXPECT_EQ(milieu.pressionMilieu(100, 20), Clic{});
    EXPECT_EQ(Geometrie(1280, 40, 30).pressionGauche(94, 20, 0, {}), Clic{});  // at the start
}

TEST(DefilementBandeau, Molette) {
    const Geometrie g(1280, 40, 40, 300);
    struct Cas {
        double dx, dy;
        bool enPoints;
        double decalage;
    };
    const Cas cas[] = {
        {0, 1, false, 420},      // a notch down: two tabs towards the last
        {0, -1, false, 180},
        {1, 0, false, 420},      // sideways the same
        {-1, -1, false, 60},
        {0, 0.5, false, 360},    // half a notch
        {0, 25, true, 325},      // a touchpad, in points
        {-12, 0, true, 288},
        {0, -10, false, 0},      // never past the ends
        {0, 100, false, 40 * 60 - 1078},
    };
    for (const auto& c : cas) EXPECT_DOUBLE_EQ(g.defilerMolette(c.dx, c.dy, c.enPoints), c.decalage) << c.dx << "," << c.dy;
    EXPECT_DOUBLE_EQ(Geometrie(1280, 40, 10).defilerMolette(0, 3, false), 0);  // nothing to scroll
}

}  // namespace
}  // namespace sorvenia::bandeau
