// The notice of a staged version: on the oldest window, with its "Redémarrer" button; none
// without a window.

#include "app/annonce_mise_a_jour.hpp"
#include "app/banc_application.hpp"

namespace sorvenia::test {
namespace {

using AnnonceMiseAJour = BancApplication;

TEST_F(AnnonceMiseAJour, SurLaPlusAncienneFenetreAvecRedemarrer) {
    lancer();
    // Opened after the launch's own window, so the front of the list is the other one and this
    // bubble has to stay hidden.
    auto& deuxieme = delegue.nouvelleFenetre({"https://b.test/"});
    auto& premiere = *fenetres().toutes().front();
    int redemarrages = 0;
    annoncerVersionPrete(fenetres(), "2.1", [&] { ++redemarrages; });
    const auto& etat = premiere.bulle().etat();
    EXPECT_TRUE(etat.visible());
    EXPECT_EQ(etat.texte(), "La version 2.1 est prête : elle s'ouvrira au prochain lancement.");
    EXPECT_EQ(etat.action(), "Redémarrer");
    EXPECT_FALSE(deuxieme.bulle().etat().visible());
    // The press goes to the centre of the zone the bubble itself reports, so the test holds
    // whatever the layout. The count is read right after with no wait: the callback must run
    // within the press, and once.
    const auto zone = premiere.bulle().zoneAction();
    premiere.bulle().pression(zone.milieuX(), zone.milieuY());
    EXPECT_EQ(redemarrages, 1);
}

TEST_F(AnnonceMiseAJour, RetourALaVersionPrecedente) {
    lancer();
    delegue.nouvelleFenetre({"https://b.test/"});
    auto& premiere = *fenetres().toutes().front();
    // True means the notice was shown; with no window the same call gives false.
    EXPECT_TRUE(annoncerRetour(fenetres(), "1.4.0"));
    const auto& etat = premiere.bulle().etat();
    EXPECT_TRUE(etat.visible());
    EXPECT_EQ(etat.texte(), "La mise à jour n'a pas démarré correctement : SORVENIA est revenu à la version 1.4.0.");
    EXPECT_EQ(etat.action(), "");
}

TEST_F(AnnonceMiseAJour, SansFenetreRienNEstMontre) {
    Fenetres vide;
    // The callback fails the test if it is ever run. ADD_FAILURE does not stop the test, so the
    // check below still runs.
    annoncerVersionPrete(vide, "2.1", [] { ADD_FAILURE() << "no window, no action"; });
    // Not told: a later start tells it.
    EXPECT_FALSE(annoncerRetour(vide, "1.4.0"));
}

}  // namespace
}  // namespace sorvenia::test
