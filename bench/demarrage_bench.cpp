// Placeholder so the benchmark target builds before the stores exist.
#include <benchmark/benchmark.h>
#include <string>

static void BM_Vide(benchmark::State& state) {
    for (auto _ : state) {
        std::string s(16, 'x');
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Vide);
