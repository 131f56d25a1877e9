// The swap script, run for real on folders of a test: it waits for the browser's process,
// swaps the staged folder in, and leaves a working application at its path whatever step fails.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <glib.h>

#include "support/dossier_temp.hpp"
#include "support/processus_enfant.hpp"
#include "support/zip_fabrique.hpp"
#include "update/remplacement.hpp"

namespace sorvenia::MiseAJour {
namespace {
namespace fs = std::filesystem;
using test::DossierTemp;

void executable(const fs::path& fichier, const std::string& texte) {
    test::poser(fichier, texte);
    ::chmod(fichier.c_str(), 0755);
}

// An application folder whose executable notes, when started, which version it is.
void application(const fs::path& dossier, const std::string& version) {
    executable(dossier / "bin" / "sorvenia", "#!/bin/sh\necho \"$0 " + version + "\" >> \"$JOURNAL_OUVERTURES\"\n");
    test::poser(dossier / "share" / "sorvenia" / "dossier-application", "SORVENIA " + version + "\n");
}

std::string version(const fs::path& dossier) {
    return DossierTemp::lire(dossier / "share" / "sorvenia" / "dossier-application");
}

class Remplacement : public ::testing::Test {
protected:
    Remplacement() {
        application(app_, "1.0");
        application(etape_ / "sorvenia", "2.0");
        // Stand-ins for the copy and move tools that fail as $PANNE says, else do the real thing.
        executable(outils_ / "cp", R"(#!/bin/sh
case $PANNE in
  cp) exit 1 ;;
  cp-plein) mkdir -p "$3" && echo partiel > "$3/partiel"; echo "No space left on device" >&2; exit 1 ;;
esac
exec /bin/cp "$@")");
        executable(outils_ / "mv", R"(#!/bin/sh
case $PANNE:$2 in mv-ecarter:*.old) exit 1 ;; esac
case $PANNE:$1 in mv-poser:*.new) exit 1 ;; esac
exec /bin/mv "$@")");
    }

    // Runs the script to its end, then waits for what it started in the background (the
    // reopened browser) to end too; the script's exit status.
    int lancer(pid_t processus, bool rouvrir, const std::string& panne = "", unsigned attenteMax = 60) {
        const auto arguments =
            commandeRemplacement(processus, app_.string(), (etape_ / "sorvenia").string(), etape_.string(), rouvrir, attenteMax);
        std::vector<gchar*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<gchar*>(a.c_str()));
        argv.push_back(nullptr);
        gchar** env = g_get_environ();
        env = g_environ_setenv(env, "PATH", (outils_.string() + ":" + g_getenv("PATH")).c_str(), TRUE);
        env = g_environ_setenv(env, "PANNE", panne.c_str(), TRUE);
        env = g_environ_setenv(env, "JOURNAL_OUVERTURES", ouvertures_.c_str(), TRUE);
        GPid script = 0;
        // Its own group, which its background children share.
        const bool lance = g_spawn_async(nullptr, argv.data(), env,
                                         static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL),
                                         [](gpointer) { ::setpgid(0, 0); }, nullptr, &script, nullptr);
        g_strfreev(env);
        EXPECT_TRUE(lance);
        if (!lance) return -1;
        int statut = -1;
        ::waitpid(script, &statut, 0);
        EXPECT_TRUE(test::attendreGroupeFini(script, std::chrono::seconds(30))) << "something it started still runs";
        return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    }

    // A process that has already ended.
    static pid_t termine() {
        const pid_t p = ::fork();
        if (p == 0) ::_exit(0);
        ::waitpid(p, nullptr, 0);
        return p;
    }

    std::string ouvertures() const { return DossierTemp::lire(ouvertures_); }

    DossierTemp temp_;
    // Spaces, quotes, a dollar and backquotes: arguments, never text of the script.
    fs::path app_ = temp_ / "Mes \"Apps\" $HOME `id`" / "sorvenia";
    fs::path etape_ = temp_ / "profil $(touch pris)" / "mise-a-jour";
    fs::path outils_ = temp_ / "outils";
    fs::path ouvertures_ = temp_ / "ouvertures";
};

TEST_F(Remplacement, EchangeLesDossiersEtRouvreSiDemande) {
    for (const bool rouvrir : {false, true}) {
        SCOPED_TRACE(rouvrir ? "rouvrir" : "sans rouvrir");
        fs::remove(ouvertures_);
        application(app_, "1.0");
        application(etape_ / "sorvenia", "2.0");
        // Left by an interrupted attempt: removed first.
        test::poser(app_.string() + ".new/vieux", "x");
        test::poser(app_.string() + ".old/vieux", "x");
        EXPECT_EQ(lancer(termine(), rouvrir), 0);
        EXPECT_EQ(version(app_), "SORVENIA 2.0\n");
        EXPECT_FALSE(fs::exists(app_.string() + ".new"));
        EXPECT_FALSE(fs::exists(app_.string() + ".old"));
        EXPECT_FALSE(fs::exists(etape_));
        EXPECT_EQ(ouvertures(), rouvrir ? (app_ / "bin" / "sorvenia").string() + " 2.0\n" : "");
    }
    EXPECT_FALSE(fs::exists(temp_ / "pris"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pris"));
}

TEST_F(Remplacement, AttendLaFinDuNavigateur) {
    // The "browser" notes when it ends; the swap must come after.
    const fs::path fin = temp_ / "fin";
    const std::string commande = "sleep 1; touch '" + fin.string() + "'";
    GPid enfant = 0;
    const gchar* argv[] = {"/bin/sh", "-c", commande.c_str(), nullptr};
    ASSERT_TRUE(g_spawn_async(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                              nullptr, &enfant, nullptr));
    // Reaped as soon as it ends, as the system does for the browser, so that it stops existing.
    std::thread moissonneur([enfant] { ::waitpid(enfant, nullptr, 0); });
    EXPECT_EQ(lancer(enfant, false), 0);
    moissonneur.join();
    EXPECT_TRUE(fs::exists(fin));
    EXPECT_EQ(version(app_), "SORVENIA 2.0\n");
}

TEST_F(Remplacement, UneEtapeQuiEchoueLaisseLApplicationEnPlace) {
    struct Cas {
        const char* panne;
    };
    const Cas cas[] = {{"cp"}, {"cp-plein"}, {"mv-ecarter"}, {"mv-poser"}};
    for (const auto& c : cas) {
        for (const bool rouvrir : {false, true}) {
            SCOPED_TRACE(std::string(c.panne) + (rouvrir ? " rouvrir" : ""));
            fs::remove(ouvertures_);
            EXPECT_EQ(lancer(termine(), rouvrir, c.panne), 1);
            EXPECT_EQ(version(app_), "SORVENIA 1.0\n");
            EXPECT_TRUE(fs::is_regular_file(app_ / "bin" / "sorvenia"));
            EXPECT_FALSE(fs::exists(app_.string() + ".old"));
            // The staged version stays for the next start's clean-up.
            EXPECT_TRUE(fs::exists(etape_ / "sorvenia"));
            if (std::string(c.panne) != "mv-poser") {
                EXPECT_FALSE(fs::exists(app_.string() + ".new"));
            }
            EXPECT_EQ(ouvertures(), rouvrir ? (app_ / "bin" / "sorvenia").string() + " 1.0\n" : "");
        }
    }
}

TEST_F(Remplacement, NavigateurQuiNeSeTerminePas) {
    GPid enfant = 0;
    const gchar* argv[] = {"/bin/sleep", "30", nullptr};
    ASSERT_TRUE(g_spawn_async(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                              nullptr, &enfant, nullptr));
    EXPECT_EQ(lancer(enfant, false, "", 1), 1);
    ::kill(enfant, SIGTERM);
    ::waitpid(enfant, nullptr, 0);
    EXPECT_EQ(version(app_), "SORVENIA 1.0\n");
    EXPECT_FALSE(fs::exists(app_.string() + ".new"));
}

}  // namespace
}  // namespace sorvenia::MiseAJour
