#include "support/journal_strict.hpp"

#include <array>
#include <cstring>
#include <string>

#include <glib.h>
#include <gtest/gtest.h>

namespace sorvenia::test {
namespace {

struct Tolere {
    std::string_view domaine;
    std::string_view debut;  // the message starts with this
};

// Messages that come from where the tests run, not from what the code under test does.
// Each entry says why; keep it narrow (a domain and the start of one message).
constexpr std::array<Tolere, 0> kToleres{{
}};

std::string_view champ(const GLogField* champs, gsize n, const char* cle) {
    for (gsize i = 0; i < n; ++i) {
        if (std::strcmp(champs[i].key, cle) != 0 || !champs[i].value) continue;
        const auto* texte = static_cast<const char*>(champs[i].value);
        return champs[i].length < 0 ? std::string_view(texte) : std::string_view(texte, champs[i].length);
    }
    return {};
}

GLogWriterOutput ecrire(GLogLevelFlags niveau, const GLogField* champs, gsize n, gpointer) {
    // Errors abort in the default writer anyway; debug and info are not faults.
    if (niveau & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) {
        const std::string_view domaine = champ(champs, n, "GLIB_DOMAIN");
        const std::string_view message = champ(champs, n, "MESSAGE");
        if (!messageToleree(domaine, message)) {
            // Thread-safe: a message from another thread still lands on the running test.
            ADD_FAILURE() << "GLib " << ((niveau & G_LOG_LEVEL_CRITICAL) ? "critical" : "warning") << " ["
                          << (domaine.empty() ? std::string_view("(sans domaine)") : domaine) << "] " << message;
        }
    }
    return g_log_writer_default(niveau, champs, n, nullptr);
}

}  // namespace

bool messageToleree(std::string_view domaine, std::string_view message) {
    for (const Tolere& t : kToleres) {
        if (domaine == t.domaine && message.starts_with(t.debut)) return true;
    }
    return false;
}

void installerJournalStrict() {
    // Criticals used to abort the run here; they now fail their test like warnings do.
    g_log_set_always_fatal(G_LOG_LEVEL_ERROR);
    g_log_set_writer_func(ecrire, nullptr, nullptr);
}

}  // namespace sorvenia::test
