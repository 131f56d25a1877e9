// How often the toolbar's downloads button is redrawn while three downloads run: the list's
// throttle on a fake clock, the engine's progress reports coming every 5 ms per download.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "support/horloge_factice.hpp"
#include "window/logique/liste_telechargements.hpp"

namespace {
using namespace std::chrono_literals;
using sorvenia::ListeTelechargements;

// The ring's own test for a redraw (AnneauTelechargements::montrer): the fraction in steps
// of 1/200 of the circle, and whether any runs.
struct Anneau {
    std::optional<double> fraction;
    bool enCours = false;
    std::uint64_t dessins = 0;
    void montrer(std::optional<double> f, bool e) {
        if (f) f = std::round(std::clamp(*f, 0.0, 1.0) * 200) / 200;
        if (f == fraction && e == enCours) return;
        fraction = f;
        enCours = e;
        ++dessins;
    }
};

// range(0): seconds each download takes; 30 simulated seconds at most. range(1): ms between
// the starts of the three downloads (started together, their throttles report at the same
// instants and the ring changes once for the three).
void BM_BoutonTelechargementsTroisEnCours(benchmark::State& state) {
    const auto duree = std::chrono::milliseconds(state.range(0) * 1000);
    constexpr std::uint64_t kTotal = 100'000'000;
    constexpr auto kPas = 5ms;
    double majs = 0, dessins = 0, secondes = 0;
    for (auto _ : state) {
        sorvenia::test::HorlogeFactice horloge;
        ListeTelechargements liste(horloge);
        Anneau anneau;
        std::uint64_t signaux = 0;
        // What the window does on each change (Fenetre::majTelechargements), counted.
        liste.change.connect([&](std::uint64_t) {
            ++signaux;
            anneau.montrer(liste.progression(), liste.enCours() > 0);
        });
        const std::chrono::milliseconds ecart(state.range(1));
        std::array<std::optional<std::uint64_t>, 3> ids{};
        const auto fin = std::min(duree, std::chrono::milliseconds(30s));
        std::chrono::milliseconds t{0};
        while (t < fin) {
            for (int i = 0; i < 3; ++i) {
                const auto debut = ecart * i;
                if (t < debut) continue;
                if (!ids[i]) {
                    ids[i] = liste.ajouter("http://127.0.0.1/" + std::to_string(i), "/tmp/f" + std::to_string(i),
                                           "/tmp/f" + std::to_string(i) + ".part", [] {});
                    continue;
                }
                const double part = std::min(1.0, static_cast<double>((t - debut).count()) / static_cast<double>(duree.count()));
                liste.progresser(*ids[i], static_cast<std::uint64_t>(part * kTotal), kTotal);
            }
            horloge.avancer(kPas);
            t += kPas;
        }
        horloge.avancer(1s);  // what the throttle held back
        const double s = std::chrono::duration<double>(fin).count();
        majs = static_cast<double>(signaux) / s;
        dessins = static_cast<double>(anneau.dessins) / s;
        secondes = s;
    }
    state.counters["maj/s"] = majs;
    state.counters["anneau/s"] = dessins;
    state.counters["s simulées"] = secondes;
}
BENCHMARK(BM_BoutonTelechargementsTroisEnCours)->ArgsProduct({{2, 10, 60}, {0, 83}})->Unit(benchmark::kMillisecond);

}  // namespace
