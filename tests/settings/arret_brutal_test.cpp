// A process saving settings, session and history in a loop is killed with SIGKILL a thousand
// times at random moments; after each kill the real readers must find the old or the new
// state of every file, never a torn one, and the history may lose only the line being
// written. The seed is printed (SORVENIA_GRAINE replays it).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "history/historique.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"
#include "support/horloge_factice.hpp"
#include "support/vue_factice.hpp"
#include "window/logique/onglets.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia::test {
namespace {
namespace fs = std::filesystem;

class AucuneApplication : public Applications {
public:
    void parcourir(const std::function<bool(const std::string&)>&) const override {}
};

// The writer program, started once; each `tuer` has it start a writer process, lets that run
// `delai` after it says it runs, and kills it. Returns what the writer said, up to its death.
class Ecrivain {
public:
    explicit Ecrivain(const fs::path& dossier) {
        int entree[2], sortie[2];
        if (::pipe2(entree, O_CLOEXEC) != 0 || ::pipe2(sortie, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(entree[0], STDIN_FILENO);
            ::dup2(sortie[1], STDOUT_FILENO);
            ::execl(SORVENIA_ECRIVAIN_TUE, SORVENIA_ECRIVAIN_TUE, dossier.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(entree[0]);
        ::close(sortie[1]);
        vers_ = entree[1];
        depuis_ = sortie[0];
    }
    ~Ecrivain() {
        ::close(vers_);  // it ends when its input does
        ::close(depuis_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }

    std::string tuer(std::chrono::microseconds delai) {
        std::string dit;
        if (::write(vers_, "\n", 1) != 1) return dit;
        const auto enfant = [&] {
            const auto p = dit.find("enfant ");
            return p == std::string::npos ? -1 : std::strtol(dit.c_str() + p + 7, nullptr, 10);
        };
        // The machine may be slow to start a process: generous waits.
        if (!lireJusqua(dit, "pret ") || enfant() <= 0) return dit;
        ::usleep(static_cast<useconds_t>(delai.count()));
        ::kill(static_cast<pid_t>(enfant()), SIGKILL);
        lireJusqua(dit, "fin\n");
        return dit;
    }

private:
    bool lireJusqua(std::string& dit, const std::string& marque) {
        // "pret" may come before "enfant": both are waited for through the line end.
        const auto vu = [&] {
            const auto p = dit.find(marque);
            return p != std::string::npos && dit.find('\n', p + 1) != std::string::npos &&
                   dit.find("enfant ") != std::string::npos;
        };
        char tampon[4096];
        pollfd attente{depuis_, POLLIN, 0};
        while (!vu()) {
            if (::poll(&attente, 1, 30000) != 1) return false;
            const ssize_t n = ::read(depuis_, tampon, sizeof tampon);
            if (n <= 0) return false;
            dit.append(tampon, static_cast<std::size_t>(n));
        }
        return true;
    }

    pid_t pid_ = -1;
    int vers_ = -1, depuis_ = -1;
};

// The counter after `prefixe` in `texte`, or -1.
std::int64_t compteur(const std::string& texte, const std::string& prefixe) {
    if (!texte.starts_with(prefixe)) return -1;
    const std::string reste = texte.substr(prefixe.size());
    return reste.empty() ? -1 : std::strtoll(reste.c_str(), nullptr, 10);
}

TEST(ArretBrutal, MilleSigkillPendantLesSauvegardesLaissentDesFichiersEntiers) {
    const std::uint32_t graine = [] {
        if (const char* g = std::getenv("SORVENIA_GRAINE")) return static_cast<std::uint32_t>(std::strtoul(g, nullptr, 10));
        return std::random_device{}();
    }();
    std::cout << "graine " << graine << std::endl;
    std::mt19937 alea(graine);
    std::uniform_int_distribution<int> delais(0, 15000);  // µs after "pret"

    DossierTemp profil;
    const fs::path reglagesFichier = profil / "parametres.json";
    const fs::path temporaire = profil / "parametres.json.tmp";
    const fs::path historique = profil / "historique.jsonl";

    HorlogeFactice horloge;
    FabriqueFactice fabrique;
    AucuneApplication applications;
    DetecteurDaw studio(applications, horloge);

    Ecrivain ecrivain(profil.chemin());
    constexpr int kTues = 1000;
    std::int64_t dernierFait = 0;   // last turn the writer said it finished
    std::int64_t kAvant = 0, jAvant = 0;  // settings and session turns found after the last kill
    std::vector<std::int64_t> faits;  // every finished turn, in order
    int departsRates = 0, enPleineEcriture = 0, finsCoupees = 0;
    std::size_t perdues = 0;
    const auto debut = std::chrono::steady_clock::now();

    for (int tue = 1; tue <= kTues; ++tue) {
        const std::string sortie = ecrivain.tuer(std::chrono::microseconds(delais(alea)));
        const auto pret = sortie.find("pret ");
        const std::int64_t depart = pret == std::string::npos ? -1 : compteur(sortie.substr(pret), "pret ");
        if (depart < 0) {
            ++departsRates;
            ASSERT_LT(departsRates, 5) << "the writer does not start: " << sortie;
        } else {
            ASSERT_EQ(depart, kAvant + 1) << "the writer does not go on from the saved counter";
        }
        // The state this run started from, or the last turn it finished.
        std::int64_t base = kAvant;
        for (std::size_t d = 0, f; (f = sortie.find('\n', d)) != std::string::npos; d = f + 1) {
            if (const auto i = compteur(sortie.substr(d, f - d), "fait "); i > 0) {
                faits.push_back(i);
                dernierFait = base = i;
            }
        }
        const std::string contexte = "kill " + std::to_string(tue) + ", graine " + std::to_string(graine) +
                                     ", last finished turn " + std::to_string(dernierFait);
        if (fs::exists(temporaire)) ++enPleineEcriture;

        // Settings: the three keys of one save, the last finished one or the one after it.
        Reglages relu(reglagesFichier);
        if (dernierFait > 0 || fs::exists(reglagesFichier)) {
            ASSERT_TRUE(relu.valeurs().contains("EssaiA")) << contexte << ": settings empty or torn";
        }
        const std::int64_t k = relu.n("EssaiA");
        ASSERT_EQ(relu.n("EssaiB"), k) << contexte;
        ASSERT_EQ(relu.n("EssaiC"), k) << contexte;
        ASSERT_TRUE(k == base || k == base + 1) << contexte << ", settings hold " << k;

        // Session: three whole tabs of one save, read back the way a window restores them.
        Historique lue(historique);
        Onglets fenetre(Services{fabrique, relu, horloge, studio, lue, {}, {}, {}});
        if (fenetre.restaurerSession()) {
            ASSERT_EQ(fenetre.onglets().size(), 3u) << contexte;
            const std::int64_t j = compteur(fenetre.onglets()[0]->url, "https://site0.test/");
            for (std::size_t o = 0; o < 3; ++o) {
                const auto& onglet = *fenetre.onglets()[o];
                const std::string n = std::to_string(j);
                ASSERT_EQ(onglet.url, "https://site" + std::to_string(o) + ".test/" + n) << contexte;
                ASSERT_TRUE(onglet.titre.starts_with("Page " + n + " ")) << contexte;
            }
            // The session saved before this run, or one of this run's no later than its settings.
            ASSERT_TRUE(j == jAvant || (j > kAvant && j <= k)) << contexte << ", session of turn " << j;
            ASSERT_GE(j, dernierFait) << contexte;
            ASSERT_EQ(fenetre.actif(), fenetre.onglets()[static_cast<std::size_t>(j % 3)].get()) << contexte;
            jAvant = j;
        } else {
            ASSERT_EQ(jAvant, 0) << contexte << ": the session is gone";
            ASSERT_EQ(dernierFait, 0) << contexte << ": no session";
        }
        kAvant = k;

        // History: every line well-formed but at most the one being written at each kill,
        // turns in order, none that was finished missing.
        const std::string brut = DossierTemp::lire(historique);
        if (!brut.empty() && brut.back() != '\n') ++finsCoupees;
        std::size_t lignesBrutes = 0;
        for (std::size_t d = 0, f; d < brut.size(); d = f + 1) {
            f = brut.find('\n', d);
            if (f == std::string::npos) f = brut.size();
            if (f > d) ++lignesBrutes;
        }
        auto entrees = lue.chercher("", SIZE_MAX);
        std::reverse(entrees.begin(), entrees.end());
        ASSERT_GE(lignesBrutes, entrees.size());
        const std::size_t illisibles = lignesBrutes - entrees.size();
        ASSERT_LE(illisibles, perdues + 1) << contexte << ": more than the line being written lost";
        perdues = illisibles;
        std::vector<std::int64_t> tours;
        for (const auto& e : entrees) {
            const auto i = compteur(e.u, "https://essai.test/");
            ASSERT_EQ(e.ti, "Visite " + std::to_string(i)) << contexte;
            ASSERT_TRUE(tours.empty() || i > tours.back()) << contexte << ": history out of order at " << i;
            tours.push_back(i);
        }
        ASSERT_TRUE(std::includes(tours.begin(), tours.end(), faits.begin(), faits.end()))
            << contexte << ": a finished history line is missing";
        if (!tours.empty()) {
            ASSERT_LE(tours.back(), k) << contexte << ": a visit recorded before its settings";
        }
    }

    const auto duree = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut);
    std::cout << "kills " << kTues << ", turns finished " << faits.size()
              << ", kills inside a settings save (temporary file left) " << enPleineEcriture
              << ", history ends cut mid-line " << finsCoupees << ", history lines lost " << perdues
              << ", writer starts missed " << departsRates << ", " << duree.count() << " ms" << std::endl;
}

}  // namespace
}  // namespace sorvenia::test
