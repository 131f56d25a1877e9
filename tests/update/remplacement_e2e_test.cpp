// The installed browser updates itself for real: installed by the install step into a folder
// whose path has spaces, it finds a newer build on the local service at start, stages it, and
// once asked to quit installs it beside itself. The next start tries the new build, which
// shows its window and loads its first page; then the path the user launches leads to it and
// the old folder is gone.

#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <thread>

#include <glib.h>
#include <gtest/gtest.h>

#include "support/dossier_temp.hpp"
#include "support/service_local.hpp"
#include "support/zip_fabrique.hpp"
#include "update/etat_versions.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::DossierTemp;

bool attendre(const std::function<bool()>& condition, std::chrono::seconds delai) {
    const auto limite = std::chrono::steady_clock::now() + delai;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

int installer(const fs::path& prefixe) {
    const std::string p = prefixe.string();
    const gchar* argv[] = {"cmake", "--install", SORVENIA_BINARY_DIR, "--prefix", p.c_str(), nullptr};
    int statut = -1;
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr,
                      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr, nullptr,
                      nullptr, nullptr, &statut, nullptr)) {
        return -1;
    }
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

// Our children, orphans of ours included (we are their reaper).
std::vector<pid_t> enfants() {
    std::vector<pid_t> r;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string nom = e.path().filename().string();
        if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = DossierTemp::lire(e.path() / "stat");
        const auto fin = stat.rfind(')');
        if (fin == std::string::npos) continue;
        int ppid = 0;
        char etat = 0;
        if (std::sscanf(stat.c_str() + fin + 1, " %c %d", &etat, &ppid) == 2 && ppid == ::getpid()) {
            r.push_back(std::stoi(nom));
        }
    }
    return r;
}

// Starts `exe` with `env`, its trace to `trace`; its process.
GPid demarrer(const std::string& exe, gchar** env, const fs::path& dossier, const fs::path& trace) {
    const gchar* argv[] = {exe.c_str(), nullptr};
    const int sortie = ::open(trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (sortie < 0) return 0;
    GPid pid = 0;
    const bool lance = g_spawn_async_with_fds(dossier.c_str(), const_cast<gchar**>(argv), env,
                                              static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD |
                                                                       G_SPAWN_STDOUT_TO_DEV_NULL),
                                              nullptr, nullptr, &pid, -1, -1, sortie, nullptr);
    ::close(sortie);
    return lance ? pid : 0;
}

TEST(RemplacementE2e, NavigateurInstalleSeMetAJourEnQuittant) {
    // The new version, once its launcher has handed over, is an orphan: ours to stop and reap.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    DossierTemp temp;
    const fs::path app = temp / "Mes Applis $x" / "sorvenia";
    ASSERT_EQ(installer(app), 0);
    // The test build of the program, which may be told to trust the stand-in's key.
    fs::copy_file(SORVENIA_EXECUTABLE_ESSAI, app / "bin" / "sorvenia", fs::copy_options::overwrite_existing);
    // The newer build: the same folder, its marker at a higher version.
    const fs::path neuve = temp / "neuve";
    ASSERT_EQ(installer(neuve), 0);
    test::poser(neuve / "share/sorvenia/dossier-application", "SORVENIA 99.0.0\n");
    test::ecrireZip(temp / "archives" / "navigateur-linux.zip", test::entreesDuDossier(neuve, "sorvenia"));
    test::ServiceLocal service(temp / "archives");

    const fs::path profil = temp / "donnees" / "SORVENIA Navigateur";
    const std::string exe = (app / "bin" / "sorvenia").string();
    const gchar* argv[] = {exe.c_str(), nullptr};
    gchar** env = g_get_environ();
    env = g_environ_setenv(env, "SORVENIA_SERVICE", service.base().c_str(), TRUE);
    DossierTemp::ecrire(temp / "cles.txt", service.ligneCle() + "\n");
    env = g_environ_setenv(env, "SORVENIA_CLES_ESSAI", (temp / "cles.txt").c_str(), TRUE);
    // Its trace says when the staged version has reached the main loop.
    env = g_environ_setenv(env, "SORVENIA_TRACE", "1", TRUE);
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        env = g_environ_setenv(env, v, (temp / "donnees").c_str(), TRUE);
    }
    const fs::path trace = temp / "trace.txt";
    const int sortie = ::open(trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(sortie, 0);
    GPid pid = 0;
    const bool lance = g_spawn_async_with_fds(temp.chemin().c_str(), const_cast<gchar**>(argv), env,
                                              static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD |
                                                                       G_SPAWN_STDOUT_TO_DEV_NULL),
                                              nullptr, nullptr, &pid, -1, -1, sortie, nullptr);
    ::close(sortie);
    g_strfreev(env);
    ASSERT_TRUE(lance);
    std::thread moissonneur([pid] { ::waitpid(pid, nullptr, 0); });

    const bool prete = attendre(
        [&] { return DossierTemp::lire(trace).find("mise à jour prête") != std::string::npos; }, 120s);
    EXPECT_TRUE(prete) << service.journal() << DossierTemp::lire(trace);
    // Staged: the new folder complete and the downloaded archive gone.
    const fs::path etape = profil / "mise-a-jour";
    EXPECT_EQ(DossierTemp::lire(etape / "sorvenia/share/sorvenia/dossier-application"), "SORVENIA 99.0.0\n");
    EXPECT_FALSE(fs::exists(profil / "mise-a-jour.zip"));
    ::kill(pid, SIGTERM);
    moissonneur.join();

    // Installed beside the one in use, which stays where the user launches it.
    const fs::path versions = temp / "Mes Applis $x" / "sorvenia-versions";
    EXPECT_TRUE(attendre([&] { return DossierTemp::lire(versions / "99.0.0/share/sorvenia/dossier-application") ==
                                      "SORVENIA 99.0.0\n"; },
                         60s));
    EXPECT_TRUE(attendre([&] { return !fs::exists(etape); }, 30s));
    EXPECT_FALSE(fs::exists(versions / "99.0.0.partiel"));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(app)));
    EXPECT_NE(DossierTemp::lire(app / "share/sorvenia/dossier-application"), "SORVENIA 99.0.0\n");

    // The next start: the old copy starts the new one on trial and watches it; once its first
    // page is loaded the stable path leads to it and the launcher ends.
    env = g_get_environ();
    env = g_environ_setenv(env, "SORVENIA_TRACE", "1", TRUE);
    env = g_environ_setenv(env, "SORVENIA_SERVICE", service.base().c_str(), TRUE);
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        env = g_environ_setenv(env, v, (temp / "donnees").c_str(), TRUE);
    }
    const fs::path trace2 = temp / "trace-essai.txt";
    const GPid lanceur = demarrer(exe, env, temp.chemin(), trace2);
    ASSERT_GT(lanceur, 0);
    int statut = -1;
    // Ends once the trial went well; a failed one would go back and run on as the browser.
    const bool fini = attendre([&] { return ::waitpid(lanceur, &statut, WNOHANG) == lanceur; }, 120s);
    if (!fini) {
        ::kill(lanceur, SIGKILL);
        ::waitpid(lanceur, &statut, 0);
    }
    EXPECT_TRUE(fini && WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << DossierTemp::lire(trace2);
    EXPECT_NE(DossierTemp::lire(trace2).find("première page chargée"), std::string::npos) << DossierTemp::lire(trace2);
    EXPECT_TRUE(fs::is_symlink(app));
    EXPECT_EQ(fs::read_symlink(app), fs::path("sorvenia-versions/99.0.0"));
    EXPECT_EQ(DossierTemp::lire(app / "share/sorvenia/dossier-application"), "SORVENIA 99.0.0\n");
    EXPECT_TRUE(fs::is_regular_file(app / "share/sorvenia/accueil/index.html"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp / "Mes Applis $x" / "sorvenia.bascule")));
    const auto etat = MiseAJour::lireEtat(versions);
    ASSERT_TRUE(etat);
    EXPECT_EQ(etat->actuelle, "99.0.0");
    EXPECT_TRUE(etat->essai.empty());
    // The new version runs on as the browser: quit it.
    for (pid_t p : enfants()) {
        ::kill(p, SIGTERM);
        ::waitpid(p, nullptr, 0);
    }

    // And the path the user launches starts it again, no trial this time.
    const fs::path trace3 = temp / "trace-ensuite.txt";
    const GPid ensuite = demarrer(exe, env, temp.chemin(), trace3);
    g_strfreev(env);
    ASSERT_GT(ensuite, 0);
    std::thread moissonneur2([ensuite] { ::waitpid(ensuite, nullptr, 0); });
    EXPECT_TRUE(attendre([&] { return DossierTemp::lire(trace3).find("première page chargée") != std::string::npos; },
                         60s))
        << DossierTemp::lire(trace3);
    ::kill(ensuite, SIGTERM);
    moissonneur2.join();
    EXPECT_EQ(MiseAJour::lireEtat(versions), etat);
}

}  // namespace
}  // namespace sorvenia
