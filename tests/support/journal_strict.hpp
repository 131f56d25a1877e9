#pragma once
// Every GLib warning or critical, from any domain and any thread, fails the test that is
// running (naming the domain and the message) instead of aborting the whole run. Messages of
// the test machine's surroundings, not of our use of the libraries, are set apart by a short
// list in journal_strict.cpp.

#include <string_view>

namespace sorvenia::test {

// Installs the log writer; once per process, before the first message.
void installerJournalStrict();

// Whether a message at warning level or above from `domaine` is set apart (not a failure).
bool messageToleree(std::string_view domaine, std::string_view message);

}  // namespace sorvenia::test
