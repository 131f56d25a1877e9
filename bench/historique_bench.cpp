// Costs of the history store: a suggestion over a full history, one visit, the first read, the
// history page's first screen and its searches.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "history/historique.hpp"
#include "history/page_historique.hpp"
#include "settings/json_sur.hpp"

namespace {
namespace fs = std::filesystem;
using sorvenia::Historique;

// A throwaway folder for the whole run.
const fs::path& dossier() {
    static const fs::path chemin = [] {
        std::string modele = (fs::temp_directory_path() / "sorvenia-bench-XXXXXX").string();
        if (!::mkdtemp(modele.data())) std::abort();
        return fs::path(modele);
    }();
    return chemin;
}

// A realistic-looking file: 20,000 visits over 2,000 sites, titles of a few words.
fs::path fichierPlein(std::size_t n) {
    const fs::path chemin = dossier() / ("plein-" + std::to_string(n) + ".jsonl");
    if (fs::exists(chemin)) return chemin;
    static const char* mots[] = {"actualités", "recette", "Météo", "documentation", "forum",
                                 "vidéo", "compte", "Boutique", "article", "Carte"};
    std::ofstream flux(chemin, std::ios::binary);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t site = (i * 7919) % 2000;
        const std::string u = "https://" + std::string(site % 3 == 0 ? "www." : "") + "site" +
                              std::to_string(site) + ".exemple.fr/page/" + std::to_string(i % 37);
        const std::string ti = std::string(mots[i % 10]) + " — " + mots[(i / 10) % 10] + " n°" +
                               std::to_string(i);
        flux << sorvenia::versTexte(nlohmann::json{
                    {"t", 1'700'000'000'000 + static_cast<std::int64_t>(i) * 60'000}, {"u", u}, {"ti", ti}})
             << '\n';
    }
    return chemin;
}

void BM_SuggererUnCaractere(benchmark::State& state) {
    Historique h(fichierPlein(20000));
    h.suggerer("s", 8);  // first read and host cache outside the timing
    for (auto _ : state) {
        auto resultat = h.suggerer("s", 8);
        benchmark::DoNotOptimize(resultat);
    }
}
BENCHMARK(BM_SuggererUnCaractere)->Unit(benchmark::kMicrosecond);

void BM_SuggererDeuxMots(benchmark::State& state) {
    Historique h(fichierPlein(20000));
    h.suggerer("s", 8);
    for (auto _ : state) {
        auto resultat = h.suggerer("site1 recette", 8);
        benchmark::DoNotOptimize(resultat);
    }
}
BENCHMARK(BM_SuggererDeuxMots)->Unit(benchmark::kMicrosecond);

// The first suggestion after start-up also parses every distinct address for its host.
void BM_PremiereSuggestion(benchmark::State& state) {
    const fs::path fichier = fichierPlein(20000);
    std::optional<Historique> h;
    for (auto _ : state) {
        state.PauseTiming();
        h.emplace(fichier);
        h->chercher("", 1);
        state.ResumeTiming();
        auto resultat = h->suggerer("s", 8);
        benchmark::DoNotOptimize(resultat);
    }
}
BENCHMARK(BM_PremiereSuggestion)->Unit(benchmark::kMicrosecond);

void BM_Chercher(benchmark::State& state) {
    Historique h(fichierPlein(20000));
    h.chercher("", 1);
    for (auto _ : state) {
        auto resultat = h.chercher("recette");
        benchmark::DoNotOptimize(resultat);
    }
}
BENCHMARK(BM_Chercher)->Unit(benchmark::kMicrosecond);

// One visit: one line appended to a file of 10,000 lines (no trim reached in the loop).
void BM_Ajouter(benchmark::State& state) {
    const fs::path fichier = dossier() / "ajout.jsonl";
    fs::copy_file(fichierPlein(10000), fichier, fs::copy_options::overwrite_existing);
    std::optional<Historique> h(std::in_place, fichier);
    h->chercher("", 1);
    std::size_t i = 0;
    for (auto _ : state) {
        h->ajouter("https://nouveau" + std::to_string(i++) + ".fr/", "Une page visitée");
        if (i % 9000 == 0) {  // stay clear of the trim
            state.PauseTiming();
            fs::copy_file(fichierPlein(10000), fichier, fs::copy_options::overwrite_existing);
            h.emplace(fichier);
            h->chercher("", 1);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Ajouter)->Unit(benchmark::kMicrosecond);

// Reading a 20,000-line file at first use.
void BM_ChargerVingtMille(benchmark::State& state) {
    const fs::path fichier = fichierPlein(20000);
    for (auto _ : state) {
        Historique h(fichier);
        auto resultat = h.chercher("", 1);
        benchmark::DoNotOptimize(resultat);
    }
}
BENCHMARK(BM_ChargerVingtMille)->Unit(benchmark::kMillisecond);

// The trim: the 20,001st visit rewrites 10,000 lines atomically.
// What the history holds in memory once read: heap in use after loading `range(0)` visits,
// minus before (the "Mio" counter; the time is the load's).
void BM_MemoireHistorique(benchmark::State& state) {
    const fs::path fichier = fichierPlein(static_cast<std::size_t>(state.range(0)));
    double octets = 0;
    std::optional<Historique> h;
    for (auto _ : state) {
        h.reset();
        const auto avant = mallinfo2().uordblks;
        h.emplace(fichier);
        h->suggerer("s", 8);  // reads the file and builds the host cache
        octets = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(avant);
    }
    state.counters["Mio"] = octets / (1024.0 * 1024.0);
}
BENCHMARK(BM_MemoireHistorique)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Elaguer(benchmark::State& state) {
    const fs::path fichier = dossier() / "elague.jsonl";
    std::optional<Historique> h;
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(fichierPlein(20000), fichier, fs::copy_options::overwrite_existing);
        h.emplace(fichier);
        h->chercher("", 1);
        state.ResumeTiming();
        h->ajouter("https://de-trop.fr/", "");
    }
}
BENCHMARK(BM_Elaguer)->Unit(benchmark::kMillisecond);

// The history page's first screen: the answer to its first request (the newest 600 visits,
// grouped), as the text sent to the page. range(0) visits in the file, already read.
void BM_PagePremierEcran(benchmark::State& state) {
    Historique h(fichierPlein(static_cast<std::size_t>(state.range(0))));
    h.chercher("", 1);
    for (auto _ : state) {
        auto texte = sorvenia::reponseHistorique(h, "", std::nullopt, 600).dump();
        benchmark::DoNotOptimize(texte);
    }
}
BENCHMARK(BM_PagePremierEcran)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The same right after start-up: the file read first.
void BM_PagePremierEcranAFroid(benchmark::State& state) {
    const fs::path fichier = fichierPlein(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Historique h(fichier);
        auto texte = sorvenia::reponseHistorique(h, "", std::nullopt, 600).dump();
        benchmark::DoNotOptimize(texte);
    }
}
BENCHMARK(BM_PagePremierEcranAFroid)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A page scrolled to, half-way down the history.
void BM_PageAuMilieu(benchmark::State& state) {
    Historique h(fichierPlein(static_cast<std::size_t>(state.range(0))));
    const auto numeros = h.page("", std::nullopt, static_cast<std::size_t>(state.range(0) / 2)).numeros;
    const auto avant = numeros.back();
    for (auto _ : state) {
        auto texte = sorvenia::reponseHistorique(h, "", avant, 200).dump();
        benchmark::DoNotOptimize(texte);
    }
}
BENCHMARK(BM_PageAuMilieu)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A search typed on the page: a word in many titles ("recette", the first 600 come quickly)
// and one in a single visit, which reads every visit. range(1): 0 common, 1 rare.
void BM_PageRecherche(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Historique h(fichierPlein(n));
    h.chercher("", 1);
    const std::string q = state.range(1) == 0 ? "recette" : "n°" + std::to_string(n / 3);
    for (auto _ : state) {
        auto texte = sorvenia::reponseHistorique(h, q, std::nullopt, 600).dump();
        benchmark::DoNotOptimize(texte);
    }
}
BENCHMARK(BM_PageRecherche)->ArgsProduct({{20000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

// What the page asked before it went by pages, for comparison.
void BM_ChercherCommeAvant(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Historique h(fichierPlein(n));
    h.chercher("", 1);
    const std::string q = state.range(1) == 0 ? "recette" : "n°" + std::to_string(n / 3);
    for (auto _ : state) {
        auto texte = h.chercherJson(q, 600).dump();
        benchmark::DoNotOptimize(texte);
    }
}
BENCHMARK(BM_ChercherCommeAvant)->ArgsProduct({{20000, 200000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
