// The home-page background upload at its largest (15 MiB once decoded): how long the main
// loop stops answering when the decoding and writing run on it, and when they run on a
// worker with only the final renaming left on the main loop (as the window does).
#include <benchmark/benchmark.h>

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <functional>
#include <thread>
#include <tuple>

#include "window/logique/fond.hpp"

namespace {
namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

std::string imageMax() {
    std::string octets(sorvenia::kFondMax, '\0');
    for (std::size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<char>((i * 2654435761u) >> 13);
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(octets.data()), octets.size());
    std::string url = std::string("data:image/png;base64,") + b64;
    g_free(b64);
    return url;
}

fs::path dossierTemp() {
    std::string modele = (fs::temp_directory_path() / "sorvenia-bench-XXXXXX").string();
    if (!::mkdtemp(modele.data())) std::abort();
    return modele;
}

// Runs the main loop with a 1 ms ticker while `lancer` starts the work, until the work says
// it is done; gives the longest gap between two ticks, in ms.
double plusLongArret(const std::function<void(std::function<void()> fini)>& lancer) {
    struct Etat {
        GMainLoop* boucle;
        Horloge::time_point dernier = Horloge::now();
        double pire = 0;
        bool fini = false;
    } e{g_main_loop_new(nullptr, FALSE)};
    const guint tic = g_timeout_add(1, [](gpointer p) -> gboolean {
        auto& e = *static_cast<Etat*>(p);
        const auto t = Horloge::now();
        e.pire = std::max(e.pire, std::chrono::duration<double, std::milli>(t - e.dernier).count());
        e.dernier = t;
        if (e.fini) g_main_loop_quit(e.boucle);
        return G_SOURCE_CONTINUE;
    }, &e);
    lancer([&e] { e.fini = true; });
    e.dernier = Horloge::now();
    g_main_loop_run(e.boucle);
    g_source_remove(tic);
    g_main_loop_unref(e.boucle);
    return e.pire;
}

void BM_FondSurLaBouclePrincipale(benchmark::State& state) {
    const std::string url = imageMax();
    const fs::path dossier = dossierTemp();
    double pire = 0;
    for (auto _ : state) {
        pire = std::max(pire, plusLongArret([&](std::function<void()> fini) {
            g_idle_add_full(G_PRIORITY_DEFAULT, [](gpointer p) -> gboolean {
                auto& [u, d, f] = *static_cast<std::tuple<const std::string*, const fs::path*, std::function<void()>>*>(p);
                auto image = sorvenia::lireFond(std::string(*u));
                auto cote = sorvenia::preparerFond(*d, *image);
                sorvenia::installerFond(*d, *cote, image->extension);
                f();
                return G_SOURCE_REMOVE;
            }, new std::tuple<const std::string*, const fs::path*, std::function<void()>>(&url, &dossier, fini),
            [](gpointer p) { delete static_cast<std::tuple<const std::string*, const fs::path*, std::function<void()>>*>(p); });
        }));
    }
    state.counters["plus_long_arret_ms"] = pire;
    fs::remove_all(dossier);
}
BENCHMARK(BM_FondSurLaBouclePrincipale)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FondSurUnOuvrier(benchmark::State& state) {
    const std::string url = imageMax();
    const fs::path dossier = dossierTemp();
    double pire = 0;
    for (auto _ : state) {
        pire = std::max(pire, plusLongArret([&](std::function<void()> fini) {
            // The copy of the text handed to the worker stays on the main loop, as in the window.
            std::thread([texte = std::string(url), &dossier, fini]() {
                auto image = sorvenia::lireFond(texte);
                auto cote = sorvenia::preparerFond(dossier, *image);
                auto* retour = new std::function<void()>([&dossier, cote, ext = image->extension, fini] {
                    sorvenia::installerFond(dossier, *cote, ext);
                    fini();
                });
                g_idle_add_full(G_PRIORITY_DEFAULT, [](gpointer p) -> gboolean {
                    (*static_cast<std::function<void()>*>(p))();
                    return G_SOURCE_REMOVE;
                }, retour, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
            }).detach();
        }));
    }
    state.counters["plus_long_arret_ms"] = pire;
    fs::remove_all(dossier);
}
BENCHMARK(BM_FondSurUnOuvrier)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
