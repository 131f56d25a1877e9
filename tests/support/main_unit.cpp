/*
 * Installs the strict GLib log writer before the tests run.
 */
#include <gtest/gtest.h>

#include "support/journal_strict.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    sorvenia::test::installerJournalStrict();
    return RUN_ALL_TESTS();
}
