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
    for (auto* w = f.bandeau().get_first_child(); w; w = w->get_next_sibling(), ++i) {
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
    }
    EXPECT_EQ(i, std::size(attendu));
}

}  // namespace
}  // namespace sorvenia::test
