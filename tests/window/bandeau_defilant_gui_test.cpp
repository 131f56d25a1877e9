// A window with more tabs than its strip holds, under the real mouse and keyboard: the
// arrows and the wheel scroll the strip, a tab scrolled into view takes the click, the active
// tab is brought into view, and the tab list jumps to any tab.

#include <string>
#include <vector>

#include <gtkmm/settings.h>

#include "app/banc_application.hpp"
#include "views/logique/geometrie_bandeau.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;

class BandeauDefilantGui : public BancApplication {
public:
    Fenetre& ouvrir(std::size_t nombre) {
        std::vector<std::string> adresses;
        for (std::size_t i = 0; i < nombre; ++i) adresses.push_back("https://" + std::to_string(i) + ".test/");
        auto& f = seuleFenetre(adresses);
        for (std::size_t i = 0; i < nombre; ++i) vue(onglet(f, i)).poserTitre("Page " + std::to_string(i));
        x.focaliser(f);
        return f;
    }
    static bandeau::Geometrie geometrie(Fenetre& f) {
        auto& b = f.bandeau();
        return bandeau::Geometrie(b.get_width(), b.get_height(), f.onglets().onglets().size(), b.decalage());
    }
    static std::size_t actif(Fenetre& f) { return *f.onglets().index(*f.onglets().actif()); }
    void cliquerAuMilieu(Fenetre& f, const Rectangle& r) { x.cliquer(f.bandeau(), r.milieuX(), r.milieuY()); }
    EntreesX11 x;
};

TEST_F(BandeauDefilantGui, FlecheEtMoletteAmenentUnOngletQuiPrendLeClic) {
    auto& f = ouvrir(40);
    f.onglets().activer(onglet(f, 0));
    auto g = geometrie(f);
    ASSERT_TRUE(g.deborde());
    EXPECT_EQ(f.bandeau().decalage(), 0);
    const bandeau::Plage avant = g.visibles();
    ASSERT_LT(avant.fin, 40u);

    // The right arrow: the tabs move by a step, and one that was out of view takes the click.
    cliquerAuMilieu(f, g.flecheDroite());
    ASSERT_TRUE(attendre([&] { return f.bandeau().decalage() == g.pasFleche(); }));
    g = geometrie(f);
    const std::size_t cache = avant.fin + 1;
    ASSERT_TRUE(g.entierementVisible(cache));
    cliquerAuMilieu(f, g.onglet(cache));
    EXPECT_EQ(actif(f), cache);
    EXPECT_EQ(f.bandeau().decalage(), g.decalage());  // whole in view already: nothing moves

    // The wheel, down over the strip, goes on towards the last tabs.
    const auto auparavant = geometrie(f);
    x.tourner(f.bandeau(), g.vitre().milieuX(), 20, 3);
    ASSERT_TRUE(attendre([&] { return f.bandeau().decalage() > auparavant.decalage(); }));
    g = geometrie(f);
    const std::size_t dernier = g.visibles().fin - 2;
    ASSERT_FALSE(auparavant.entierementVisible(dernier));
    cliquerAuMilieu(f, g.onglet(dernier));
    EXPECT_EQ(actif(f), dernier);

    // Up to the end: the arrow there does nothing, and "+" stays in reach.
    x.tourner(f.bandeau(), g.vitre().milieuX(), 20, 40);
    ASSERT_TRUE(attendre([&] { return f.bandeau().decalage() == geometrie(f).decalageMax(); }));
    g = geometrie(f);
    cliquerAuMilieu(f, g.flecheDroite());
    EXPECT_EQ(f.bandeau().decalage(), g.decalageMax());
    EXPECT_EQ(actif(f), dernier);
    cliquerAuMilieu(f, g.plus());
    ASSERT_EQ(f.onglets().onglets().size(), 41u);
    EXPECT_EQ(actif(f), 40u);
    EXPECT_TRUE(geometrie(f).entierementVisible(40));
}

// An arrow held down scrolls on past its first step, to the end or until let go.
TEST_F(BandeauDefilantGui, UneFlecheTenueDefileEnContinu) {
    auto& f = ouvrir(40);
    f.onglets().activer(onglet(f, 0));
    auto& b = f.bandeau();
    const auto g = geometrie(f);
    ASSERT_GT(g.decalageMax(), 2 * g.pasFleche());
    x.presser(b, g.flecheDroite().milieuX(), g.flecheDroite().milieuY());
    EXPECT_TRUE(attendre([&] { return b.decalage() == g.decalageMax() && !b.defileEnContinu(); }));
    x.relacher();

    x.presser(b, g.flecheGauche().milieuX(), g.flecheGauche().milieuY());
    EXPECT_TRUE(attendre([&] { return b.decalage() < g.decalageMax() - g.pasFleche(); }));
    x.relacher();
    EXPECT_FALSE(b.defileEnContinu());
    EXPECT_GT(b.decalage(), 0);
    EXPECT_EQ(actif(f), 0u);  // scrolling shows, it never activates
}

// Ctrl+Tab and Ctrl+Shift+Tab wrap around: the strip follows to either end.
TEST_F(BandeauDefilantGui, LeClavierAmeneLOngletActifEnVue) {
    auto& f = ouvrir(40);
    f.onglets().activer(onglet(f, 39));
    EXPECT_EQ(f.bandeau().decalage(), geometrie(f).decalageMax());
    f.champ().get_root()->unset_focus();
    x.taper({XK_Control_L, XK_Tab});
    ASSERT_EQ(actif(f), 0u);
    EXPECT_EQ(f.bandeau().decalage(), 0);
    x.taper({XK_Control_L, XK_Shift_L, XK_Tab});
    ASSERT_EQ(actif(f), 39u);
    EXPECT_TRUE(geometrie(f).entierementVisible(39));

    // A narrower window keeps the active tab in view; so does a wider one.
    f.onglets().activer(onglet(f, 20));
    for (int largeur : {700, 1000}) {
        f.set_default_size(largeur, 600);
        ASSERT_TRUE(attendre([&] { return f.bandeau().get_width() <= largeur; })) << largeur;
        EXPECT_TRUE(geometrie(f).entierementVisible(20)) << largeur;
    }
}

TEST_F(BandeauDefilantGui, LaListeSauteALOnglet) {
    auto& f = ouvrir(40);
    f.onglets().activer(onglet(f, 3));
    auto g = geometrie(f);
    cliquerAuMilieu(f, g.liste());
    auto* liste = f.bandeau().liste();
    ASSERT_NE(liste, nullptr);
    ASSERT_TRUE(attendre([&] { return liste->get_mapped(); }));
    ASSERT_EQ(liste->lignes(), 40u);
    EXPECT_EQ(liste->texte(37), "Page 37");
    EXPECT_TRUE(liste->marquee(3));
    EXPECT_FALSE(liste->marquee(4));

    // A click on a row far out of view of the strip.
    auto* ligne = liste->ligne(3);
    ASSERT_TRUE(attendre([&] { return ligne->has_focus(); }));  // the keyboard on the active tab's row
    x.taper({XK_Down});
    x.taper({XK_Down});
    x.taper({XK_Return});
    ASSERT_EQ(actif(f), 5u);
    EXPECT_TRUE(attendre([&] { return !liste->get_visible(); }));

    cliquerAuMilieu(f, geometrie(f).liste());
    ASSERT_TRUE(attendre([&] { return liste->get_mapped(); }));
    EXPECT_TRUE(liste->marquee(5));
    // Open, it follows the tabs: one that goes, a title that changes.
    f.onglets().fermer(onglet(f, 0));
    vue(onglet(f, 33)).poserTitre("Trente-quatre");
    ASSERT_EQ(liste->lignes(), 39u);
    EXPECT_EQ(liste->texte(0), "Page 1");
    EXPECT_EQ(liste->texte(33), "Trente-quatre");
    EXPECT_TRUE(liste->marquee(4));
    // Scrolled to in the card first, as a user would, at once so that the click lands where
    // the row is.
    struct SansAnimations {
        Glib::RefPtr<Gtk::Settings> reglages = Gtk::Settings::get_default();
        bool avant = reglages->property_gtk_enable_animations();
        SansAnimations() { reglages->property_gtk_enable_animations() = false; }
        ~SansAnimations() { reglages->property_gtk_enable_animations() = avant; }
    } sansAnimations;
    auto* loin = liste->ligne(33);
    ASSERT_TRUE(attendre([&] {
        liste->montrer(33);
        graphene_rect_t r;
        return loin->get_mapped() && loin->get_height() > 0 &&
               gtk_widget_compute_bounds(GTK_WIDGET(loin->gobj()), GTK_WIDGET(liste->gobj()), &r) && r.origin.y > 0 &&
               r.origin.y + r.size.height < liste->get_height();
    }));
    x.cliquer(*loin, loin->get_width() / 2.0, loin->get_height() / 2.0);
    ASSERT_EQ(actif(f), 33u);
    EXPECT_TRUE(geometrie(f).entierementVisible(33));
    EXPECT_FALSE(liste->get_visible());
}

// Every tab keeps its stand-in for screen readers, scrolled out of view or not; the arrows and
// the list button have theirs once the tabs scroll.
TEST_F(BandeauDefilantGui, LesLecteursDEcranGardentTousLesOnglets) {
    auto& f = ouvrir(40);
    std::vector<std::string> noms;
    for (auto* w = f.bandeau().get_first_child(); w; w = w->get_next_sibling()) {
        if (!w->get_child_visible() || GTK_IS_POPOVER(w->gobj())) continue;
        if (gtk_test_accessible_has_role(GTK_ACCESSIBLE(w->gobj()), GTK_ACCESSIBLE_ROLE_TAB)) {
            noms.push_back("onglet");
            continue;
        }
        for (const char* nom : {"Nouvel onglet", "Tous les onglets", "Faire défiler les onglets vers la gauche",
                                "Faire défiler les onglets vers la droite"}) {
            char* ecart = gtk_test_accessible_check_property(GTK_ACCESSIBLE(w->gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, nom);
            if (!ecart) noms.push_back(nom);
            g_free(ecart);
        }
    }
    std::vector<std::string> attendu(40, "onglet");
    for (const char* nom : {"Nouvel onglet", "Faire défiler les onglets vers la gauche",
                            "Faire défiler les onglets vers la droite", "Tous les onglets"}) {
        attendu.push_back(nom);
    }
    EXPECT_EQ(noms, attendu);
}

}  // namespace
}  // namespace sorvenia::test
