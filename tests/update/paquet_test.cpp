// The install step's output: a relocatable application folder the desktop can register, and
// the user install script that registers it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <glib.h>

#include "support/dossier_temp.hpp"
#include "update/installation.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using test::DossierTemp;

struct Sortie {
    int statut = -1;
    std::string texte;
};

bool installe(const char* programme) {
    gchar* chemin = g_find_program_in_path(programme);
    const bool trouve = chemin != nullptr;
    g_free(chemin);
    return trouve;
}

// Arguments as a vector, environment added to ours: nothing goes through a shell.
Sortie lancer(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    std::vector<gchar*> a;
    for (const auto& s : argv) a.push_back(const_cast<gchar*>(s.c_str()));
    a.push_back(nullptr);
    gchar** e = g_get_environ();
    for (const auto& s : env) {
        const auto egal = s.find('=');
        e = g_environ_setenv(e, s.substr(0, egal).c_str(), s.substr(egal + 1).c_str(), TRUE);
    }
    gchar* sortie = nullptr;
    gchar* erreurs = nullptr;
    int statut = -1;
    Sortie r;
    if (g_spawn_sync(nullptr, a.data(), e, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &sortie, &erreurs, &statut, nullptr)) {
        r.statut = g_spawn_check_wait_status(statut, nullptr) ? 0 : 1;
        r.texte = std::string(sortie ? sortie : "") + (erreurs ? erreurs : "");
    }
    g_free(sortie);
    g_free(erreurs);
    g_strfreev(e);
    return r;
}

void installerDans(const fs::path& prefixe) {
    const auto r = lancer({"cmake", "--install", SORVENIA_BINARY_DIR, "--prefix", prefixe.string()});
    ASSERT_EQ(r.statut, 0) << r.texte;
}

TEST(Paquet, DossierApplicationComplet) {
    DossierTemp temp;
    const fs::path app = temp / "Applis de test" / "sorvenia";
    ASSERT_NO_FATAL_FAILURE(installerDans(app));

    struct stat s{};
    ASSERT_EQ(::stat((app / "bin" / "sorvenia").c_str(), &s), 0);
    EXPECT_TRUE(s.st_mode & S_IXUSR);
    for (const char* fichier : {"share/sorvenia/accueil/index.html", "share/sorvenia/accueil/parametres.html",
                                "share/applications/fr.sorvenia.Navigateur.desktop",
                                "share/icons/hicolor/scalable/apps/fr.sorvenia.Navigateur.svg",
                                "share/icons/hicolor/48x48/apps/fr.sorvenia.Navigateur.png",
                                "share/icons/hicolor/256x256/apps/fr.sorvenia.Navigateur.png"}) {
        EXPECT_TRUE(fs::is_regular_file(app / fichier)) << fichier;
    }
    // The marker carries the project's version and makes the folder the updater's.
    EXPECT_EQ(DossierTemp::lire(MiseAJour::marqueur(app)), std::string("SORVENIA ") + SORVENIA_VERSION + "\n");
    const auto dossier = MiseAJour::dossierApplication(app / "bin" / "sorvenia");
    EXPECT_EQ(dossier ? dossier->string() : "-", app.string());
    // The executable of the build tree is not an installed one.
    EXPECT_FALSE(MiseAJour::installable(fs::path(SORVENIA_BINARY_DIR) / "sorvenia"));

    const std::string entree = DossierTemp::lire(app / "share/applications/fr.sorvenia.Navigateur.desktop");
    EXPECT_NE(entree.find("MimeType=x-scheme-handler/http;x-scheme-handler/https;text/html;application/xhtml+xml;"),
              std::string::npos);
    EXPECT_NE(entree.find(" %U\n"), std::string::npos);
    if (installe("desktop-file-validate")) {
        const auto r = lancer({"desktop-file-validate", (app / "share/applications/fr.sorvenia.Navigateur.desktop").string()});
        EXPECT_EQ(r.statut, 0) << r.texte;
    }
}

TEST(Paquet, InstallationPourLUtilisateur) {
    DossierTemp temp;
    // Characters a shell or the desktop entry format would otherwise read as their own.
    const fs::path donnees = temp / "données $HOME \"x\" `id` fin";
    const auto r = lancer({SORVENIA_SOURCE_DIR "/scripts/installer.sh", SORVENIA_BINARY_DIR},
                          {"XDG_DATA_HOME=" + donnees.string()});
    ASSERT_EQ(r.statut, 0) << r.texte;
    EXPECT_TRUE(fs::is_regular_file(donnees / "sorvenia" / "bin" / "sorvenia"));
    EXPECT_TRUE(fs::is_regular_file(donnees / "icons/hicolor/scalable/apps/fr.sorvenia.Navigateur.svg"));
    const fs::path entree = donnees / "applications" / "fr.sorvenia.Navigateur.desktop";
    ASSERT_TRUE(fs::is_regular_file(entree));

    // The registered entry starts the installed executable, whatever its path holds: the
    // desktop's own parser gives back the exact path as the program to run.
    GKeyFile* cle = g_key_file_new();
    ASSERT_TRUE(g_key_file_load_from_file(cle, entree.c_str(), G_KEY_FILE_NONE, nullptr));
    gchar* exec = g_key_file_get_string(cle, "Desktop Entry", "Exec", nullptr);
    g_key_file_free(cle);
    ASSERT_TRUE(exec);
    int n = 0;
    gchar** mots = nullptr;
    ASSERT_TRUE(g_shell_parse_argv(exec, &n, &mots, nullptr)) << exec;
    ASSERT_EQ(n, 2) << exec;
    EXPECT_EQ(std::string(mots[0]), (donnees / "sorvenia" / "bin" / "sorvenia").string());
    EXPECT_STREQ(mots[1], "%U");
    g_strfreev(mots);
    g_free(exec);
    if (installe("desktop-file-validate")) {
        const auto v = lancer({"desktop-file-validate", entree.string()});
        EXPECT_EQ(v.statut, 0) << v.texte;
    }

    // A second install replaces the first and leaves nothing beside it.
    ASSERT_EQ(lancer({SORVENIA_SOURCE_DIR "/scripts/installer.sh", SORVENIA_BINARY_DIR},
                     {"XDG_DATA_HOME=" + donnees.string()}).statut, 0);
    EXPECT_FALSE(fs::exists(donnees / "sorvenia.new"));
    EXPECT_FALSE(fs::exists(donnees / "sorvenia.old"));
}

}  // namespace
}  // namespace sorvenia
