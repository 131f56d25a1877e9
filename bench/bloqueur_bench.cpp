// What the content blocker costs the main thread at a start that must compile the shipped
// host list (an edited list, or no shipped store the engine can read): reading it into
// hosts, its fingerprint, and writing one list's rules as JSON. The engine's own parse of
// each list handed to it comes on top (about 10 ms per 1,000 rules).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/logique/bloqueur.hpp"
#include "engine/logique/registre_bloqueur.hpp"
#include "settings/fichier_atomique.hpp"

namespace {

const std::string& listeLivree() {
    static const std::string texte = [] {
        auto lu = sorvenia::lireTout(std::string(SORVENIA_SOURCE_DIR) + "/src/accueil/pubs.txt");
        if (!lu) std::abort();
        return *lu;
    }();
    return texte;
}

void BM_BloqueurHotes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sorvenia::Bloqueur::hotes(listeLivree()));
}
BENCHMARK(BM_BloqueurHotes)->Unit(benchmark::kMillisecond);

void BM_BloqueurEmpreinte(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sorvenia::Bloqueur::empreinte(listeLivree()));
}
BENCHMARK(BM_BloqueurEmpreinte)->Unit(benchmark::kMillisecond);

void BM_BloqueurReglesDUneListe(benchmark::State& state) {
    const auto hotes = sorvenia::Bloqueur::hotes(listeLivree());
    const auto lots = sorvenia::Bloqueur::lots(hotes, sorvenia::Bloqueur::reglesParListe);
    for (auto _ : state) benchmark::DoNotOptimize(sorvenia::Bloqueur::regles(lots.front()));
}
BENCHMARK(BM_BloqueurReglesDUneListe)->Unit(benchmark::kMillisecond);

}  // namespace
