// The installed browser updates itself for real: installed by the install step into a folder
// whose path has spaces, it finds a newer build on the local service at start, stages it, and
// once asked to quit its folder is swapped for the new one.

#include <fcntl.h>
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

TEST(RemplacementE2e, NavigateurInstalleSeMetAJourEnQuittant) {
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

    EXPECT_TRUE(attendre([&] { return DossierTemp::lire(app / "share/sorvenia/dossier-application") == "SORVENIA 99.0.0\n"; },
                         60s));
    EXPECT_TRUE(attendre([&] { return !fs::exists(etape) && !fs::exists(app.string() + ".old"); }, 30s));
    EXPECT_TRUE(fs::is_regular_file(app / "bin" / "sorvenia"));
    EXPECT_TRUE(fs::is_regular_file(app / "share/sorvenia/accueil/index.html"));
    EXPECT_FALSE(fs::exists(app.string() + ".new"));
}

}  // namespace
}  // namespace sorvenia
