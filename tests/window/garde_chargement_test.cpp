// A main-frame load that gets no response within 60 seconds is given up: the view shows its
// error page and the tab stops loading. The guard goes with the tab's view.

#include <functional>

#include "window/banc_onglets.hpp"
#include "window/logique/garde_chargement.hpp"

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;
using Garde = BancOnglets;

TEST_F(Garde, SansReponseEnSoixanteSecondesLeChargementEchoue) {
    ouvrirSites(2);
    auto& v = vue(0);  // a hidden tab is watched as well
    v.demarrerChargement("https://muet.test/");
    const int redessins = hote.redessins;
    horloge.avancer(59999ms);
    EXPECT_EQ(v.expirations, 0);
    EXPECT_TRUE(onglet(0).charge);

    horloge.avancer(1ms);
    EXPECT_EQ(v.expirations, 1);
    EXPECT_FALSE(onglet(0).charge);
    EXPECT_GT(hote.redessins, redessins);  // the strip stops its animation
    EXPECT_EQ(onglet(0).url, "https://muet.test/");  // reloading tries it again

    horloge.avancer(10min);
    EXPECT_EQ(v.expirations, 1);
    EXPECT_EQ(vue(1).expirations, 0);
}

TEST_F(Garde, UneReponseOuUnEchecArreteLAttenteUnNouveauChargementLaRelance) {
    // A load starts at 0 s; something happens at 40 s. Expirations seen just before 100 s,
    // at 100 s, and long after.
    struct Cas {
        const char* nom;
        std::function<void(VueFactice&)> a40s;
        int avant100s, a100s;
    };
    const Cas cas[] = {
        {"nothing", [](VueFactice&) {}, 1, 1},
        {"response", [](VueFactice& v) { v.repondre(); }, 0, 0},
        {"ended without a response (failed)", [](VueFactice& v) { v.finir(); }, 0, 0},
        {"new load", [](VueFactice& v) { v.demarrerChargement("https://autre.test/"); }, 0, 1},
    };
    for (const auto& c : cas) {
        auto& o = onglets.ouvrir("https://site.test/");
        auto& v = dynamic_cast<VueFactice&>(*o.vue);
        v.demarrerChargement("https://site.test/");
        horloge.avancer(40s);
        c.a40s(v);
        horloge.avancer(59999ms);
        EXPECT_EQ(v.expirations, c.avant100s) << c.nom;
        horloge.avancer(1ms);
        EXPECT_EQ(v.expirations, c.a100s) << c.nom;
        horloge.avancer(5min);
        EXPECT_EQ(v.expirations, c.a100s) << c.nom;
    }
}

TEST_F(Garde, LAttenteFinitAvecLaVueDeLOnglet) {
    const std::function<void(Onglets&, Onglet&)> actions[] = {
        [](Onglets& os, Onglet& o) { os.fermer(o); },
        [](Onglets& os, Onglet& o) { os.decharger(o); },
        [](Onglets& os, Onglet&) { os.libererVues(); },  // the window closes
    };
    for (const auto& action : actions) {
        ouvrirSites(2);
        const std::size_t i = onglets.onglets().size() - 2;  // hidden, loaded
        VueFactice* v = &vue(i);
        const std::size_t taches = horloge.enAttente();
        v->demarrerChargement("https://muet.test/");
        ASSERT_EQ(horloge.enAttente(), taches + 1);

        action(onglets, onglet(i));
        ASSERT_TRUE(fabrique.vivante(v));  // the view itself goes on the next turn
        v->demarrerChargement("https://encore.test/");  // no longer watched
        horloge.avancer(0ms);
        EXPECT_FALSE(fabrique.vivante(v));
        EXPECT_EQ(horloge.enAttente(), taches);
        horloge.avancer(2min);  // nothing left to fire on a freed view
    }
}

}  // namespace
}  // namespace sorvenia::test
