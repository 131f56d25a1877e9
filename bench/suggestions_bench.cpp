// What one key press in the address field costs: the whole row building (resolution, search
// address, home sites, history suggestions over 20,000 visits, rows), from memory only.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "history/historique.hpp"
#include "settings/json_sur.hpp"
#include "settings/reglages.hpp"
#include "window/logique/suggestions.hpp"

namespace {
namespace fs = std::filesystem;
using namespace sorvenia;

// The folder is made on the first call and the same path is returned afterwards, so the history
// file and the settings land side by side. A failed creation aborts, as nothing here can run
// without it.
const fs::path& dossierBanc() {
    static const fs::path chemin = [] {
        std::string modele = (fs::temp_directory_path() / "sorvenia-bench-sugg-XXXXXX").string();
        if (!::mkdtemp(modele.data())) std::abort();
        return fs::path(modele);
    }();
    return chemin;
}

// 20,000 visits over 2,000 sites, titles of a few words; and twelve home sites, one folder.
struct Banc {
    // Both objects are allocated once by prepare() and shared by the three benchmarks until the
    // process ends.
    Reglages* reglages;
    Historique* historique;
};

// The static initialiser runs on the first call only, so the benchmarks measure against the same
// data and just the first one pays for building it.
Banc& prepare() {
    static Banc banc = [] {
        const fs::path fichier = dossierBanc() / "historique.jsonl";
        static const char* mots[] = {"actualités", "recette", "Météo", "documentation", "forum",
                                     "vidéo", "compte", "Boutique", "article", "Carte"};
        std::ofstream flux(fichier, std::ios::binary);
        for (std::size_t i = 0; i < 20000; ++i) {
            // 7919 shares no factor with 2000, so 2000 visits in a row touch each site once, in
            // scattered order: 0, 1919, 1838 and so on. Over the whole file each site gets ten
            // visits.
            const std::size_t site = (i * 7919) % 2000;
            // A site comes back every 2000 visits, which moves the page number on by 2 modulo 37,
            // so its ten visits have ten different pages and no address occurs twice.
            const std::string u = "https://" + std::string(site % 3 == 0 ? "www." : "") + "site" +
                                  std::to_string(site) + ".exemple.fr/page/" + std::to_string(i % 37);
            // The first word changes at each visit, the second every ten: visit 23 pairs
            // "documentation" with "Météo". The number keeps titles distinct.
            const std::string ti = std::string(mots[i % 10]) + " — " + mots[(i / 10) % 10] + " n°" +
                                   std::to_string(i);
            flux << versTexte(nlohmann::json{
                        {"t", 1'700'000'000'000 + static_cast<std::int64_t>(i) * 60'000}, {"u", u}, {"ti", ti}})
                 << '\n';
        }
        // Flushes the last buffered lines; the history opened next on this file would otherwise
        // find it cut short.
        flux.close();
        auto* h = new Historique(fichier);
        h->precharger();
        auto* r = new Reglages(dossierBanc() / "parametres.json", dossierBanc());
        auto sites = nlohmann::json::array();
        for (int i = 0; i < 10; ++i) {
            sites.push_back({{"nom", "Site " + std::to_string(i)}, {"url", "https://site" + std::to_string(i) + ".fr"}});
        }
        sites.push_back({{"type", "dossier"}, {"nom", "Dossier"}, {"elements", {{{"nom", "Recettes"}, {"url", "https://recettes.fr"}}}}});
        r->poser("Raccourcis", sites.dump());
        proposerSuggestions("s", *r, *h);  // hosts parsed once, outside the timing
        return Banc{r, h};
    }();
    return banc;
}

// The data is prepared before the timed loop. The row count of the last iteration is reported
// beside the time, which shows how much was built for it.
void mesurer(benchmark::State& state, const std::string& texte) {
    Banc& banc = prepare();
    std::size_t lignes = 0;
    for (auto _ : state) {
        auto resultat = proposerSuggestions(texte, *banc.reglages, *banc.historique);
        lignes = resultat.size();
        benchmark::DoNotOptimize(resultat);
    }
    state.counters["lignes"] = static_cast<double>(lignes);
}

void BM_ProposerUneLettre(benchmark::State& state) { mesurer(state, "s"); }
BENCHMARK(BM_ProposerUneLettre)->Unit(benchmark::kMicrosecond);

void BM_ProposerDeuxMots(benchmark::State& state) { mesurer(state, "site1 recette"); }
BENCHMARK(BM_ProposerDeuxMots)->Unit(benchmark::kMicrosecond);

// 60 characters, as when a long address is pasted or typed out.
void BM_ProposerSoixanteCaracteres(benchmark::State& state) {
    const std::string texte = "https://www.site1234.exemple.fr/page/12?question=recette&x=1";
    // The text is exactly 60 characters, so the cut leaves it whole; it only caps a longer one.
    mesurer(state, texte.substr(0, 60));
}
BENCHMARK(BM_ProposerSoixanteCaracteres)->Unit(benchmark::kMicrosecond);

}  // namespace
