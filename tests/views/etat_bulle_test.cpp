/*
 * Drives the notice bubble's state through a fake clock, so fades and delays run without waiting.
 * Showing a notice starts a fade-in and a delay before the fade-out; a press or a newer notice can
 * cut that course short. The tests advance time to just before and just after each change, and
 * check that timers left from an earlier notice don't disturb the current one.
 */
#include <gtest/gtest.h>

#include "support/horloge_factice.hpp"
#include "views/logique/etat_bulle.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class EtatBulleTest : public testing::Test {
protected:
    test::HorlogeFactice horloge;
    // Declared after the clock because it is built on it; members are destroyed in reverse order,
    // so the bubble goes first.
    EtatBulle bulle{horloge};
};

TEST_F(EtatBulleTest, FadesInStaysFiveSecondsThenFadesOutAndHides) {
    EXPECT_FALSE(bulle.visible());
    bulle.montrer("Ajouté à ton accueil.");
    EXPECT_TRUE(bulle.visible());
    // The bubble counts as visible at once, while still fully transparent.
    EXPECT_EQ(bulle.opacite(), 0);
    horloge.avancer(96ms);
    EXPECT_GT(bulle.opacite(), 0.3);
    EXPECT_LT(bulle.opacite(), 0.7);
    horloge.avancer(120ms);
    EXPECT_EQ(bulle.opacite(), 1);
    // 96 + 120 + 4700 = 4916 ms since the notice was shown, just short of its 5 s.
    horloge.avancer(4700ms);
    EXPECT_TRUE(bulle.visible());
    EXPECT_EQ(bulle.opacite(), 1);
    horloge.avancer(100ms);  // 5 s reached: fading out
    EXPECT_TRUE(bulle.visible());
    EXPECT_LT(bulle.opacite(), 1);
    horloge.avancer(300ms);
    EXPECT_FALSE(bulle.visible());
    EXPECT_EQ(bulle.opacite(), 0);
    EXPECT_EQ(bulle.texte(), "Ajouté à ton accueil.");  // keeps its last content
    EXPECT_EQ(horloge.enAttente(), 0u);                     // no animation left running
}

TEST_F(EtatBulleTest, WithAButtonStaysNineSeconds) {
    bulle.montrer("Une mise à jour est prête.", "Redémarrer", [] {});
    horloge.avancer(8900ms);
    EXPECT_EQ(bulle.opacite(), 1);
    // 9300 ms in all: the 9 s delay plus enough for the whole fade-out.
    horloge.avancer(400ms);
    EXPECT_FALSE(bulle.visible());
}

TEST_F(EtatBulleTest, ANewNoticeReplacesTheOldAndGetsItsFullTime) {
    bulle.montrer("Premier.", "Action", [] {});
    horloge.avancer(4000ms);
    bulle.montrer("Second.");
    EXPECT_EQ(bulle.texte(), "Second.");
    EXPECT_FALSE(bulle.avecAction());
    // The second notice started at 4000 ms, so its own 5 s end at 9000. It is still full at 8900
    // and gone at 9300.
    horloge.avancer(4900ms);  // the first notice's 9 s have passed
    EXPECT_TRUE(bulle.visible());
    EXPECT_EQ(bulle.opacite(), 1);
    horloge.avancer(400ms);
    EXPECT_FALSE(bulle.visible());
}

TEST_F(EtatBulleTest, ANoticeShownWhileTheOldFadesOutStays) {
    bulle.montrer("Premier.");
    horloge.avancer(5100ms);  // fading out
    // The first fade-out is under way, and its end must not hide the new notice.
    bulle.montrer("Second.");
    horloge.avancer(1000ms);
    EXPECT_TRUE(bulle.visible());
    EXPECT_EQ(bulle.opacite(), 1);
}

TEST_F(EtatBulleTest, PressOnTheButtonRunsTheActionOnceAndCloses) {
    int appels = 0;
    bulle.montrer("Connecte-toi.", "Me connecter", [&] { ++appels; });
    horloge.avancer(300ms);
    bulle.presser(true);
    // The action runs within `presser` itself, before the clock moves; only the closing takes
    // time.
    EXPECT_EQ(appels, 1);
    horloge.avancer(300ms);
    EXPECT_FALSE(bulle.visible());
    horloge.avancer(10s);  // the old timer fires on a hidden bubble: nothing shows again
    EXPECT_FALSE(bulle.visible());
    EXPECT_EQ(appels, 1);
}

TEST_F(EtatBulleTest, PressElsewhereOnlyCloses) {
    int appels = 0;
    bulle.montrer("Connecte-toi.", "Me connecter", [&] { ++appels; });
    horloge.avancer(300ms);
    bulle.presser(false);
    horloge.avancer(300ms);
    EXPECT_FALSE(bulle.visible());
    EXPECT_EQ(appels, 0);
}

TEST_F(EtatBulleTest, AnActionThatShowsANoticeKeepsItOnScreen) {
    bulle.montrer("Une mise à jour est prête.", "Redémarrer",
                  [this] { bulle.montrer("Le redémarrage a échoué."); });
    horloge.avancer(300ms);
    // The action calls `montrer` while `presser` is still running, so the closing that belongs to
    // the press must not take the new notice with it.
    bulle.presser(true);
    horloge.avancer(1000ms);
    EXPECT_TRUE(bulle.visible());
    EXPECT_EQ(bulle.texte(), "Le redémarrage a échoué.");
}

TEST(EtatBulle, TimersStopWhenTheBubbleGoes) {
    // Outlives the inner block, so its pending count can still be read once the bubble is
    // destroyed.
    test::HorlogeFactice horloge;
    {
        EtatBulle bulle(horloge);
        bulle.montrer("Bonjour.");
        EXPECT_EQ(horloge.enAttente(), 2u);  // fade-in and fade-out delay
    }
    EXPECT_EQ(horloge.enAttente(), 0u);
    horloge.avancer(10s);  // would touch a dead bubble if anything were left
}

}  // namespace
}  // namespace sorvenia
