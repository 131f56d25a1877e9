// The clock on the GLib main loop: tasks run once or repeatedly, and never after their handle
// is gone, even when the task drops its own handle.

#include <functional>

#include <glibmm/main.h>
#include <gtest/gtest.h>

#include "platform/horloge_glib.hpp"
#include "support/attente.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

// Runs the main loop for `duree`, to give what must not happen its chance.
void tourner(std::chrono::milliseconds duree) {
    auto boucle = Glib::MainLoop::create();
    Glib::signal_timeout().connect_once([&] { boucle->quit(); }, static_cast<unsigned>(duree.count()));
    boucle->run();
}

using test::attendre;

TEST(HorlogeGlib, UneFoisChaqueFoisEtAnnulation) {
    HorlogeGlib horloge;
    int une = 0, chaque = 0, annulee = 0;
    auto m1 = horloge.apres(0ms, [&] { ++une; });
    auto m2 = horloge.chaque(10ms, [&] { ++chaque; });
    auto m3 = horloge.apres(5ms, [&] { ++annulee; });
    m3.reset();
    // The cancelled task fell due long before the third tick.
    ASSERT_TRUE(attendre([&] { return chaque >= 3; }));
    EXPECT_EQ(une, 1);
    EXPECT_EQ(annulee, 0);
    m2->annuler();
    const int apres = chaque;
    tourner(40ms);
    EXPECT_EQ(chaque, apres);
    EXPECT_EQ(une, 1);
}

TEST(HorlogeGlib, LaTachePeutLibererSaPropreMinuterie) {
    HorlogeGlib horloge;
    std::unique_ptr<Minuterie> m;
    int n = 0;
    std::string garde = "capturée";
    m = horloge.chaque(5ms, [&, garde] {
        ++n;
        m.reset();  // the handle goes inside its own task: the task must finish unharmed
        EXPECT_EQ(garde, "capturée");
    });
    ASSERT_TRUE(attendre([&] { return n > 0; }));
    tourner(50ms);  // ten periods: a task left running would come back
    EXPECT_EQ(n, 1);
}

TEST(HorlogeGlib, MaintenantSuitLHeureDuSysteme) {
    const auto avant = std::chrono::system_clock::now();
    const auto t = horlogeSysteme().maintenant();
    EXPECT_GE(t, avant);
    EXPECT_LE(t - avant, 1s);
}

}  // namespace
}  // namespace sorvenia
