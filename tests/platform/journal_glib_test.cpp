// The test programs' log writer: a GLib warning or critical fails the running test, from
// whichever thread it comes, and names its domain; lesser messages do not.
#include <thread>

#include <glib-object.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(JournalGlib, UnAvertissementFaitEchouerLeTest) {
    EXPECT_NONFATAL_FAILURE(g_warning("avertissement de controle %d", 1), "avertissement de controle 1");
}

TEST(JournalGlib, UnCritiqueNommeSonDomaine) {
    EXPECT_NONFATAL_FAILURE(g_log("Banc", G_LOG_LEVEL_CRITICAL, "critique de controle"),
                            "GLib critical [Banc] critique de controle");
    // The way GLib reports a misuse of its own functions.
    EXPECT_NONFATAL_FAILURE(g_object_unref(nullptr), "GLib-GObject");
}

TEST(JournalGlib, UnAvertissementDUnAutreFilEstCompte) {
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(
        {
            std::thread fil([] { g_warning("venu d'un autre fil"); });
            fil.join();
        },
        "venu d'un autre fil");
}

TEST(JournalGlib, LesMessagesOrdinairesPassent) {
    g_message("message ordinaire");
    g_info("information");
    g_debug("mise au point");
}

}  // namespace
