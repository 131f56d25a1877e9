// The install script, run for real on folders of a test: it waits for the browser's process,
// puts the staged folder whole into the versions folder, and never touches the stable path,
// whatever step fails.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <glib.h>

#include "support/disque_plein.hpp"
#include "support/dossier_temp.hpp"
#include "support/processus_enfant.hpp"
#include "support/zip_fabrique.hpp"
#include "update/installation.hpp"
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
case $PANNE:$2 in mv-poser:*.partiel) exit 1 ;; esac
exec /bin/mv "$@")");
    }

    // Runs the script to its end, then waits for what it started in the background (the
    // reopened browser) to end too; the script's exit status.
    int lancer(pid_t processus, bool rouvrir, const std::string& panne = "", unsigned attenteMax = 60) {
        const auto arguments = commandeRemplacement(processus, versions_.string(), "2.0", (etape_ / "sorvenia").string(),
                                                    etape_.string(), rouvrir, attenteMax, app_.string());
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
    fs::path versions_ = dossierVersions(app_);
    fs::path etape_ = temp_ / "profil $(touch pris)" / "mise-a-jour";
    fs::path outils_ = temp_ / "outils";
    fs::path ouvertures_ = temp_ / "ouvertures";
};

TEST_F(Remplacement, PoseLaVersionACoteEtRouvreSiDemande) {
    for (const bool rouvrir : {false, true}) {
        SCOPED_TRACE(rouvrir ? "rouvrir" : "sans rouvrir");
        fs::remove(ouvertures_);
        application(etape_ / "sorvenia", "2.0");
        // Left by an interrupted attempt: replaced whole.
        test::poser(versions_ / "2.0.partiel" / "vieux", "x");
        test::poser(versions_ / "2.0" / "vieux", "x");
        EXPECT_EQ(lancer(termine(), rouvrir), 0);
        EXPECT_EQ(version(versions_ / "2.0"), "SORVENIA 2.0\n");
        EXPECT_FALSE(fs::exists(versions_ / "2.0" / "vieux"));
        EXPECT_FALSE(fs::exists(versions_ / "2.0.partiel"));
        EXPECT_FALSE(fs::exists(etape_));
        // The stable path is the next start's to change, once the new version has started well.
        EXPECT_EQ(version(app_), "SORVENIA 1.0\n");
        EXPECT_EQ(ouvertures(), rouvrir ? (app_ / "bin" / "sorvenia").string() + " 1.0\n" : "");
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
    EXPECT_EQ(version(versions_ / "2.0"), "SORVENIA 2.0\n");
}

TEST_F(Remplacement, UneEtapeQuiEchoueLaisseLApplicationEnPlace) {
    struct Cas {
        const char* panne;
    };
    const Cas cas[] = {{"cp"}, {"cp-plein"}, {"mv-poser"}};
    for (const auto& c : cas) {
        for (const bool rouvrir : {false, true}) {
            SCOPED_TRACE(std::string(c.panne) + (rouvrir ? " rouvrir" : ""));
            fs::remove(ouvertures_);
            EXPECT_EQ(lancer(termine(), rouvrir, c.panne), 1);
            EXPECT_EQ(version(app_), "SORVENIA 1.0\n");
            EXPECT_TRUE(fs::is_regular_file(app_ / "bin" / "sorvenia"));
            EXPECT_FALSE(fs::exists(versions_ / "2.0"));
            EXPECT_FALSE(fs::exists(versions_ / "2.0.partiel"));
            // The staged version stays for the next start's clean-up.
            EXPECT_TRUE(fs::exists(etape_ / "sorvenia"));
            EXPECT_EQ(ouvertures(), rouvrir ? (app_ / "bin" / "sorvenia").string() + " 1.0\n" : "");
        }
    }
}

TEST_F(Remplacement, DisqueReellementPlein) {
    if (const auto pourquoi = test::DisquePlein::impossible(); !pourquoi.empty()) GTEST_SKIP() << pourquoi;
    // A big enough file that the copy runs out of room half way.
    test::poser(etape_ / "sorvenia" / "lib" / "gros", std::string(1 << 20, 'x'));
    fs::create_directories(versions_);
    test::DisquePlein plein(versions_);
    ASSERT_TRUE(plein.monte());
    EXPECT_EQ(lancer(termine(), true), 1);
    EXPECT_FALSE(fs::exists(versions_ / "2.0"));
    EXPECT_FALSE(fs::exists(versions_ / "2.0.partiel"));
    EXPECT_EQ(version(app_), "SORVENIA 1.0\n");
    EXPECT_EQ(ouvertures(), (app_ / "bin" / "sorvenia").string() + " 1.0\n");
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
    EXPECT_FALSE(fs::exists(versions_ / "2.0"));
}

}  // namespace
}  // namespace sorvenia::MiseAJour
