// Entry point of the display tests: GTK is started only when tests actually run, so that
// listing them needs no display.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "support/journal_strict.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        // Before GTK starts, so that its own messages are caught too.
        sorvenia::test::installerJournalStrict();
        // The browser gets its program name from its application object; tests have none, and
        // GTK warns when a picked file joins the recent files without one.
        g_set_prgname("sorvenia-tests");
        if (!gtk_init_check()) {
            fprintf(stderr, "no display: these tests need one (run them under Xvfb)\n");
            return 1;
        }
    }
    return RUN_ALL_TESTS();
}
