// The tab strip for screen readers: a tab list of tabs named by their titles, the active one
// selected, each with its close button, then the new-tab button.

#include "app/banc_application.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

class BandeauAccessibleGui : public BancApplication {};

TEST_F(BandeauAccessibleGui, OngletsBoutonsEtEtats) {
    lancer();
    fenetres().detruireToutes();
    auto& f = delegue.nouvelleFenetre({"https://a.test/", "https://b.test/", "https://c.test/"});
    attendre([&] { return f.get_child()->get_width() > 0; });
    vue(onglet(f, 0)).poserTitre("Page A");
    vue(onglet(f, 1)).poserTitre("Page B");
    vue(onglet(f, 2)).poserTitre("Page C");
    f.onglets().fermer(onglet(f, 2));  // a tab that goes takes its stand-ins along
    f.onglets().activer(onglet(f, 0));

    EXPECT_TRUE(gtk_test_accessible_has_role(GTK_ACCESSIBLE(f.bandeau().gobj()), GTK_ACCESSIBLE_ROLE_TAB_LIST));
    const struct {
        GtkAccessibleRole role;
        const char* nom;
        std::optional<bool> choisi;
    } attendu[] = {
        {GTK_ACCESSIBLE_ROLE_TAB, "Page A", true},
        {GTK_ACCESSIBLE_ROLE_BUTTON, "Fermer l'onglet", std::nullopt},
        {GTK_ACCESSIBLE_ROLE_TAB, "Page B", false},
        {GTK_ACCESSIBLE_ROLE_BUTTON, "Fermer l'onglet", std::nullopt},
        {GTK_ACCESSIBLE_ROLE_BUTTON, "Nouvel onglet", std::nullopt},
    };
    std::size_t i = 0;
    for (auto* w = f.bandeau().get_first_child(); w; w = w->get_next_sibling()) {
        if (!w->get_child_visible()) continue;  // the scrolling arrows and list, while all fits
        ASSERT_LT(i, std::size(attendu));
        auto* a = GTK_ACCESSIBLE(w->gobj());
        EXPECT_TRUE(gtk_test_accessible_has_role(a, attendu[i].role)) << i;
        char* nom = gtk_test_accessible_check_property(a, GTK_ACCESSIBLE_PROPERTY_LABEL, attendu[i].nom);
        EXPECT_EQ(nom, nullptr) << i << ": " << nom;
        g_free(nom);
        if (attendu[i].choisi) {
            char* etat = gtk_test_accessible_check_state(a, GTK_ACCESSIBLE_STATE_SELECTED, *attendu[i].choisi ? TRUE : FALSE);
            EXPECT_EQ(etat, nullptr) << i << ": " << etat;
            g_free(etat);
        }
        ++i;
    }
    EXPECT_EQ(i, std::size(attendu));
}

// A change of one tab reads that tab alone (and both tabs for another active one), and the
// stand-ins follow all the same.
TEST_F(BandeauAccessibleGui, UnChangementNeRelitQueSesOnglets) {
    lancer();
    fenetres().detruireToutes();
    auto& f = delegue.nouvelleFenetre({"https://a.test/", "https://b.test/", "https://c.test/", "https://d.test/"});
    attendre([&] { return f.get_child()->get_width() > 0; });
    auto& b = f.bandeau();
    auto figurant = [&](std::size_t i) {
        auto* w = b.get_first_child();
        for (std::size_t k = 0; k < 2 * i && w; ++k) w = w->get_next_sibling();
        return GTK_ACCESSIBLE(w->gobj());
    };
    auto verifier = [&](std::size_t i, const char* nom, bool choisi) {
        char* n = gtk_test_accessible_check_property(figurant(i), GTK_ACCESSIBLE_PROPERTY_LABEL, nom);
        EXPECT_EQ(n, nullptr) << i << ": " << n;
        g_free(n);
        char* e = gtk_test_accessible_check_state(figurant(i), GTK_ACCESSIBLE_STATE_SELECTED, choisi ? TRUE : FALSE);
        EXPECT_EQ(e, nullptr) << i << ": " << e;
        g_free(e);
    };

    auto lues = b.tuilesLues();
    vue(onglet(f, 1)).poserTitre("Page B");
    EXPECT_EQ(b.tuilesLues(), lues + 1);
    verifier(1, "Page B", false);

    lues = b.tuilesLues();
    f.onglets().activer(onglet(f, 1));
    EXPECT_EQ(b.tuilesLues(), lues + 2);  // the tab shown and the one hidden
    verifier(1, "Page B", true);
    verifier(3, "Nouvel onglet", false);

    lues = b.tuilesLues();
    vue(onglet(f, 1)).poserHistorique(true, false);  // not drawn on the strip
    EXPECT_EQ(b.tuilesLues(), lues);

    // A tab opened at the end reads itself; one closed before the others, those after it.
    lues = b.tuilesLues();
    f.onglets().fermer(onglet(f, 2));
    EXPECT_EQ(b.tuilesLues(), lues + 1);
    verifier(2, "Nouvel onglet", false);
    verifier(1, "Page B", true);
}

}  // namespace
}  // namespace sorvenia::test
