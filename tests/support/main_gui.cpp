// Entry point of the display tests: GTK is started only when tests actually run, so that
// listing them needs no display.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        if (!gtk_init_check()) {
            fprintf(stderr, "no display: these tests need one (run them under Xvfb)\n");
            return 1;
        }
        // A critical from GTK or GLib is a bug in our use of them: fail the test loudly.
        g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
    }
    return RUN_ALL_TESTS();
}
