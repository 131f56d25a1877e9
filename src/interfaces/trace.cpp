/*
 * Writes timed steps to standard error, counted from the start of the process. The first call to a
 * public function builds one shared state, which reads the environment, finds the process's start
 * and may start the main-loop timer; later changes to the environment have no effect. The timer
 * reports its stalls through the same marks as other callers.
 */
#include "interfaces/trace.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <glib.h>
#include <unistd.h>

namespace sorvenia::trace {
namespace {

double maintenantMs(clockid_t horloge) {
    timespec t{};
    clock_gettime(horloge, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The process's start, in milliseconds of the boot clock: field 22 of /proc/self/stat, in
// clock ticks since boot. Falls back to the first mark when it cannot be read.
double debutProcessusMs() {
    if (FILE* f = std::fopen("/proc/self/stat", "r")) {
        char ligne[1024] = {};
        const std::size_t lus = std::fread(ligne, 1, sizeof ligne - 1, f);
        std::fclose(f);
        const std::string texte(ligne, lus);
        const auto fin = texte.rfind(')');  // the command name may hold spaces
        if (fin != std::string::npos) {
            const char* p = texte.c_str() + fin + 2;
            // Past the ')' and its space, p is at field 3; each space crossed moves one field on,
            // so 19 of them lead to field 22.
            for (int champ = 3; champ < 22 && *p; ++p) {
                if (*p == ' ') ++champ;
            }
            const long tics = sysconf(_SC_CLK_TCK);
            char* apres = nullptr;
            const unsigned long long debut = std::strtoull(p, &apres, 10);
            // At 100 ticks a second, 12345 ticks give 123450 ms.
            if (apres != p && tics > 0) return static_cast<double>(debut) * 1e3 / static_cast<double>(tics);
        }
    }
    return maintenantMs(CLOCK_BOOTTIME);
}

// The main loop's stalls, marked as they end (see the header).
void surveillerBoucle() {
    // Static because the callback, passed as a C function pointer, can capture nothing.
    static double dernier = 0;
    dernier = maintenantMs(CLOCK_MONOTONIC);
    g_timeout_add_full(
        G_PRIORITY_HIGH, 1,
        [](gpointer) -> gboolean {
            const double maintenant = maintenantMs(CLOCK_MONOTONIC);
            const double ecart = maintenant - dernier;
            dernier = maintenant;
            static bool premier = true;
            if (std::exchange(premier, false)) {
                // From here to the loop's first turn: the start-up before the loop runs.
                char texte[64];
                std::snprintf(texte, sizeof texte, "boucle : premier tour après %.1f ms", ecart);
                marque(texte);
            } else if (ecart >= 8) {
                char texte[64];
                std::snprintf(texte, sizeof texte, "boucle arrêtée %.1f ms", ecart);
                marque(texte);
            }
            return G_SOURCE_CONTINUE;
        },
        nullptr, nullptr);
}

// actif and debut are set while the state is built and only read afterwards; verrou guards vues
// alone.
struct Etat {
    bool actif = false;
    double debut = 0;
    std::mutex verrou;
    std::set<std::string, std::less<>> vues;
};

Etat& etat() {
    // Built once even if threads race to it, and never freed, so marks made during exit still find
    // it. surveillerBoucle() must not mark directly: that would re-enter this initialisation.
    static Etat* e = [] {
        auto* nouveau = new Etat;
        const char* valeur = std::getenv("SORVENIA_TRACE");
        nouveau->actif = valeur && *valeur;
        if (nouveau->actif) nouveau->debut = debutProcessusMs();
        const char* boucle = std::getenv("SORVENIA_TRACE_BOUCLE");
        if (nouveau->actif && boucle && *boucle) surveillerBoucle();
        return nouveau;
    }();
    return *e;
}

}  // namespace

bool active() { return etat().actif; }

void marque(std::string_view etape) {
    Etat& e = etat();
    if (!e.actif) return;
    // The same clock as the start time, which also counts time spent suspended.
    const double ms = maintenantMs(CLOCK_BOOTTIME) - e.debut;
    std::fprintf(stderr, "sorvenia trace: %8.1f ms %.*s\n", ms, static_cast<int>(etape.size()), etape.data());
}

void premiere(std::string_view etape) {
    Etat& e = etat();
    if (!e.actif) return;
    {
        std::lock_guard<std::mutex> garde(e.verrou);
        // A step already in the set stops here; the lock is released before the line is written.
        if (!e.vues.emplace(etape).second) return;
    }
    marque(etape);
}

}  // namespace sorvenia::trace
