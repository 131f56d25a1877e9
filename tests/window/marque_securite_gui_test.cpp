// The address field's mark in a real window with fake web views: the padlock and "Non
// sécurisé" follow the active tab's page, at the field's left, the address beside them;
// nothing over the browser's own pages.

#include "app/banc_application.hpp"
#include "views/logique/badge_securite.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

class MarqueSecuriteGui : public BancApplication {
public:
    Fenetre& ouvrir(const std::vector<std::string>& adresses) { return seuleFenetre(adresses); }
};

TEST_F(MarqueSecuriteGui, LaMarqueSuitLOngletActif) {
    auto& f = ouvrir({"http://a.test/", "https://b.test/"});
    auto& http = vue(onglet(f, 0));
    auto& https = vue(onglet(f, 1));
    f.onglets().activer(onglet(f, 0));
    http.securiteFactice = Securite::nonSure;
    http.securiteChange.emit();
    EXPECT_EQ(f.champ().securite(), Securite::nonSure);
    attendre([&] { return !f.champ().cadreSecurite().vide(); });
    const auto mots = f.champ().cadreSecurite();
    ASSERT_FALSE(mots.vide());
    EXPECT_LT(mots.x, f.champ().get_width() / 4);
    // The address starts after the words, once laid out.
    auto debutTexte = [&] {
        auto* texte = gtk_editable_get_delegate(GTK_EDITABLE(f.champ().gobj()));
        graphene_point_t o{0, 0}, p{0, 0};
        return gtk_widget_compute_point(GTK_WIDGET(texte), GTK_WIDGET(f.champ().gobj()), &o, &p) ? p.x : 0.0f;
    };
    EXPECT_TRUE(attendre([&] { return debutTexte() >= mots.x + mots.largeur; })) << debutTexte();
    EXPECT_LE(debutTexte(), mots.x + mots.largeur + 2 * badge_securite::kEcart);

    f.onglets().activer(onglet(f, 1));
    https.securiteFactice = Securite::sure;
    https.securiteChange.emit();
    EXPECT_EQ(f.champ().securite(), Securite::sure);
    const auto cadenas = f.champ().cadreSecurite();
    EXPECT_LT(cadenas.largeur, mots.largeur);  // the padlock alone

    // The page starts filming: a red dot before the padlock, the address moved after it; a
    // capture in a tab behind leaves the field alone.
    https.capte = true;
    https.captureChange.emit();
    EXPECT_TRUE(f.champ().capture());
    EXPECT_GT(f.champ().cadreSecurite().largeur, cadenas.largeur);
    EXPECT_TRUE(attendre([&] { return debutTexte() >= f.champ().cadreSecurite().x + f.champ().cadreSecurite().largeur; }));
    http.capte = true;
    http.captureChange.emit();
    https.capte = false;
    https.captureChange.emit();
    EXPECT_FALSE(f.champ().capture());
    f.onglets().activer(onglet(f, 0));
    EXPECT_TRUE(f.champ().capture());
    http.capte = false;
    http.captureChange.emit();
    EXPECT_FALSE(f.champ().capture());
    f.onglets().activer(onglet(f, 1));

    // Our own page: nothing, whatever its view would say.
    f.onglets().ouvrirParametres();
    vue(*f.onglets().actif()).securiteFactice = Securite::sure;
    vue(*f.onglets().actif()).securiteChange.emit();
    EXPECT_EQ(f.champ().securite(), Securite::aucune);
    EXPECT_TRUE(f.champ().cadreSecurite().vide());
}

}  // namespace
}  // namespace sorvenia::test
