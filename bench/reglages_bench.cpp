// Costs of the settings store: the save that every settings-page change triggers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "history/resolution.hpp"
#include "settings/reglages.hpp"

namespace {
namespace fs = std::filesystem;

void BM_EnregistrerReglages(benchmark::State& state) {
    std::string modele = (fs::temp_directory_path() / "sorvenia-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so from here on modele holds the real folder name, which
    // the settings path and the final removal both use.
    if (!::mkdtemp(modele.data())) std::abort();
    sorvenia::Reglages r(fs::path(modele) / "parametres.json");
    std::string raccourcis = "[";
    // Each of the forty entries ends with a comma; the empty object added after the loop follows
    // the last one, so the text stays valid JSON, with 41 elements.
    for (int i = 0; i < 40; ++i) raccourcis += R"({"nom":"Site","url":"https://exemple.fr/"},)";
    raccourcis += "{}]";
    r.poser("Raccourcis", raccourcis);
    for (auto _ : state) r.enregistrer();  // includes the two fsyncs
    fs::remove_all(modele);
}
BENCHMARK(BM_EnregistrerReglages)->Unit(benchmark::kMicrosecond);

void BM_Resoudre(benchmark::State& state) {
    sorvenia::Reglages r(fs::temp_directory_path() / "absent-sorvenia.json");
    for (auto _ : state) {
        // One text shaped like an address and one of plain words: the time reported is the sum of
        // both calls.
        auto a = sorvenia::resoudre("exemple.fr/chemin?q=1", r);
        auto b = sorvenia::resoudre("une recherche été", r);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_Resoudre)->Unit(benchmark::kMicrosecond);

}  // namespace
