// The trial with real processes: small scripts stand in for the new version (one reports
// health, one ends at once, one hangs); this test is the launch that watches them. After each,
// the path the user launches starts a working program. The minute runs on a fake clock that
// moves one second per look.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <glib.h>

#include "support/dossier_temp.hpp"
#include "support/horloge_factice.hpp"
#include "support/zip_fabrique.hpp"
#include "update/bascule.hpp"
#include "update/etat_versions.hpp"

namespace sorvenia::MiseAJour {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::DossierTemp;

void application(const fs::path& dossier, const std::string& version, const std::string& corps) {
    const fs::path exe = dossier / "bin" / "sorvenia";
    test::poser(exe, "#!/bin/sh\n" + corps);
    ::chmod(exe.c_str(), 0755);
    test::poser(marqueur(dossier), "SORVENIA " + version + "\n");
}

// The real processes; each look at the trial moves the fake clock by a second.
class ReelsAHorlogeFactice : public Processus {
public:
    explicit ReelsAHorlogeFactice(test::HorlogeFactice& horloge) : horloge_(horloge) {}
    std::int64_t lancer(const fs::path& e, const std::vector<std::string>& a) override {
        numero = processusReels().lancer(e, a);
        return numero;
    }
    bool vivant(std::int64_t n, const fs::path& e) override { return processusReels().vivant(n, e); }
    void arreter(std::int64_t n) override {
        ++arrets;
        processusReels().arreter(n);
    }
    void remplacer(const fs::path&, const std::vector<std::string>&) override { ADD_FAILURE() << "no hand-over here"; }
    void patienter() override {
        processusReels().patienter();
        horloge_.avancer(1s);
    }
    std::int64_t numero = 0;
    int arrets = 0;

private:
    test::HorlogeFactice& horloge_;
};

// What the program at `exe` prints, run to its end.
std::string sortie(const fs::path& exe) {
    const std::string e = exe.string();
    const gchar* argv[] = {e.c_str(), nullptr};
    gchar* texte = nullptr;
    int statut = -1;
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &texte, nullptr,
                      &statut, nullptr)) {
        return "-";
    }
    std::string r = texte ? texte : "";
    g_free(texte);
    return r;
}

TEST(EssaiReel, ApresChaqueIssueLeCheminStableDemarre) {
    // Health as the browser reports it: the mark beside the state, written whole.
    const std::string saine =
        "v=$(dirname \"$0\")/../..\nprintf '2.0 en bonne santé\\n' > \"$v/sante.tmp\" && mv \"$v/sante.tmp\" \"$v/sante\"\n"
        // On trial it runs on as a browser does; once in use, it just says which it is.
        "if grep -q '^essai 2.0$' \"$v/etat\"; then exec sleep 30; fi\n"
        "echo 2.0\n";
    struct Cas {
        const char* nom;
        std::string corps;
        const char* enPlace;
    };
    const Cas cas[] = {
        {"saine", saine, "2.0"},
        {"sort aussitôt", "exit 3\n", "1.0"},
        {"bloquée", "exec sleep 600\n", "1.0"},
        // Deaf to the request to end: ended by force.
        {"bloquée, sourde", "trap '' TERM\nexec sleep 600\n", "1.0"},
    };
    for (const bool plate : {false, true}) {
        for (const auto& c : cas) {
            if (plate && std::string(c.nom) == "bloquée, sourde") continue;  // the same wait, once is enough
            SCOPED_TRACE(std::string(c.nom) + (plate ? " plate" : ""));
            DossierTemp temp;
            const fs::path stable = temp / "Mes Apps $x" / "sorvenia";
            const fs::path versions = dossierVersions(stable);
            if (plate) {
                application(stable, "1.0", "echo 1.0\n");
            } else {
                application(versions / "1.0", "1.0", "echo 1.0\n");
                fs::create_symlink("sorvenia-versions/1.0", stable);
            }
            application(versions / "2.0", "2.0", c.corps);
            test::HorlogeFactice horloge;
            ReelsAHorlogeFactice processus(horloge);
            const auto d = disposition(fs::canonical(stable / "bin" / "sorvenia"), "1.0");
            ASSERT_TRUE(d);
            const Demarrage r = demarrer(*d, {}, horloge, processus, disqueReel());
            EXPECT_EQ(r.continuer, std::string(c.enPlace) == "1.0");
            EXPECT_EQ(r.retour, std::string(c.enPlace) == "1.0" ? "1.0" : "");
            EXPECT_EQ(processus.arrets, std::string(c.nom).starts_with("bloquée") ? 1 : 0);
            // The healthy one runs on as the browser; the others are gone.
            ASSERT_GT(processus.numero, 0);
            if (std::string(c.enPlace) == "2.0") {
                ::kill(static_cast<pid_t>(processus.numero), SIGTERM);
                ::waitpid(static_cast<pid_t>(processus.numero), nullptr, 0);
            } else {
                EXPECT_NE(::kill(static_cast<pid_t>(processus.numero), 0), 0);
            }
            EXPECT_EQ(sortie(stable / "bin" / "sorvenia"), std::string(c.enPlace) + "\n");
            EXPECT_EQ(fs::is_symlink(stable), !plate || std::string(c.enPlace) == "2.0");
            EXPECT_EQ(fs::exists(versions / "2.0"), std::string(c.enPlace) == "2.0");
            EXPECT_EQ(fs::exists(versions / "1.0"), !plate && std::string(c.enPlace) == "1.0");
        }
    }
}

}  // namespace
}  // namespace sorvenia::MiseAJour
