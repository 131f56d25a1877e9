#include "engine/logique/telechargements.hpp"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <glib.h>
#include <gtest/gtest.h>

#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using test::DossierTemp;

TEST(Telechargements, NomsLibresNumerotesAvantLaDerniereExtension) {
    DossierTemp dossier;
    const fs::path d = dossier.chemin();
    EXPECT_EQ(destinationTelechargement(d, "report.pdf"), d / "report.pdf");
    DossierTemp::ecrire(d / "report.pdf", "1");
    EXPECT_EQ(destinationTelechargement(d, "report.pdf"), d / "report (1).pdf");
    DossierTemp::ecrire(d / "report (2).pdf", "2");
    EXPECT_EQ(destinationTelechargement(d, "report.pdf"), d / "report (1).pdf");
    DossierTemp::ecrire(d / "report (1).pdf", "1");
    EXPECT_EQ(destinationTelechargement(d, "report.pdf"), d / "report (3).pdf");

    DossierTemp::ecrire(d / "archive.tar.gz", "");
    EXPECT_EQ(destinationTelechargement(d, "archive.tar.gz"), d / "archive.tar (1).gz");
    DossierTemp::ecrire(d / "README", "");
    EXPECT_EQ(destinationTelechargement(d, "README"), d / "README (1)");
    DossierTemp::ecrire(d / ".profile", "");
    EXPECT_EQ(destinationTelechargement(d, ".profile"), d / ".profile (1)");
    fs::create_directory(d / "photos.zip");  // a folder of that name counts too
    EXPECT_EQ(destinationTelechargement(d, "photos.zip"), d / "photos (1).zip");
    fs::create_symlink(d / "nulle-part", d / "lien.txt");  // so does a dangling link
    EXPECT_EQ(destinationTelechargement(d, "lien.txt"), d / "lien (1).txt");
}

// Two downloads of one name started together, and links planted under the final name or the
// names the engine writes: each gets a name of its own that nothing else holds.
TEST(Telechargements, NomsReservesEtLiensEvites) {
    DossierTemp dossier;
    const fs::path d = dossier.chemin();
    std::set<fs::path> reserves;
    for (const char* attendu : {"same.txt", "same (1).txt", "same (2).txt", "same (3).txt"}) {
        const fs::path p = destinationTelechargement(d, "same.txt", reserves);
        EXPECT_EQ(p, d / attendu);
        reserves.insert(p);
    }

    DossierTemp::ecrire(d / "cible", "garde");
    fs::create_symlink(d / "cible", d / "a.txt.part.wkdownload");
    fs::create_symlink(d / "cible", d / "a (1).txt");
    fs::create_symlink(d / "nulle-part", d / "a (2).txt.part.wkdownload");
    fs::create_directory(d / "a (3).txt.part.wkdownload");
    DossierTemp::ecrire(d / "a (4).txt.part", "");  // a download cut short
    EXPECT_EQ(destinationTelechargement(d, "a.txt"), d / "a (5).txt");

}

// A name the file system cannot hold is cut, extension and number kept, so that the name and
// the engine's names for it all fit and no UTF-8 character is split.
TEST(Telechargements, NomsTropLongsRaccourcis) {
    DossierTemp dossier;
    const fs::path d = dossier.chemin();
    const std::size_t max = 255 - std::string(".part.wkdownload").size();
    const std::string e(300, 'e');
    std::string accents;
    while (accents.size() < 300) accents += "é";  // two bytes each
    struct Cas {
        std::string suggere;
        std::string attendu;
    };
    const Cas cas[] = {
        {e + ".pdf", e.substr(0, max - 4) + ".pdf"},
        {e, e.substr(0, max)},
        {accents + ".txt", accents.substr(0, max - 5) + ".txt"},  // 234 bytes: 117 whole "é"
        {"xy" + accents, "xy" + accents.substr(0, max - 3)},  // 237 bytes would split one
        {"a." + e, ("a." + e).substr(0, max)},                        // too long to be an extension
        {"court.txt", "court.txt"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.suggere.substr(0, 20));
        const fs::path p = destinationTelechargement(d, c.suggere);
        EXPECT_EQ(p, d / c.attendu);
        EXPECT_LE(p.filename().string().size(), max);
        EXPECT_TRUE(g_utf8_validate(p.filename().c_str(), -1, nullptr));
        DossierTemp::ecrire(p.string() + ".part.wkdownload", "");  // the engine's file: it must fit
        EXPECT_TRUE(fs::exists(p.string() + ".part.wkdownload"));
    }
    // Numbered, the name still fits.
    const fs::path p = destinationTelechargement(d, e + ".pdf");
    EXPECT_EQ(p, d / (e.substr(0, max - 8) + " (1).pdf"));
}

// The engine writes under the partial name; the whole file then takes its final name, and
// never over a file that appeared there meanwhile.
TEST(Telechargements, LeFichierCompletPrendSonNomSansRienEcraser) {
    DossierTemp dossier;
    const fs::path final = dossier / "report.pdf";
    EXPECT_EQ(cheminPartiel(final), dossier / "report.pdf.part");

    DossierTemp::ecrire(cheminPartiel(final), "complet");
    ASSERT_TRUE(finaliserTelechargement(final));
    EXPECT_EQ(DossierTemp::lire(final), "complet");
    EXPECT_FALSE(fs::exists(cheminPartiel(final)));

    DossierTemp::ecrire(cheminPartiel(final), "second");
    EXPECT_FALSE(finaliserTelechargement(final));
    EXPECT_EQ(DossierTemp::lire(final), "complet");
    EXPECT_EQ(DossierTemp::lire(cheminPartiel(final)), "second");
    EXPECT_FALSE(finaliserTelechargement(dossier / "absent.bin"));
}

TEST(Telechargements, UnNomVenuDuReseauNeSortJamaisDuDossier) {
    DossierTemp dossier;
    const fs::path d = dossier.chemin();
    const std::pair<const char*, const char*> cas[] = {
        {"../../.bashrc", ".bashrc"},
        {"/etc/passwd", "passwd"},
        {"a/b/c.txt", "c.txt"},
        {"..", "telechargement"},
        {".", "telechargement"},
        {"", "telechargement"},
        {"dossier/", "telechargement"},
    };
    for (const auto& [suggere, attendu] : cas) {
        const fs::path p = destinationTelechargement(d, suggere);
        EXPECT_EQ(p, d / attendu) << suggere;
        EXPECT_EQ(p.parent_path(), d) << suggere;
    }
}

// The desktop's folder when it names one; else ~/Downloads, created. GLib caches both the
// user-dirs file and its folder: the case runs in its own process (as ctest runs it).
TEST(Telechargements, DossierDuBureauSinonDownloads) {
    DossierTemp temp;
    const std::string ancienHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string ancienConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const fs::path maison = temp / "maison";
    const fs::path config = temp / "config";
    fs::create_directories(maison);
    fs::create_directories(config);
    setenv("HOME", maison.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (fs::path(g_get_user_config_dir()) != config) {
        GTEST_SKIP() << "GLib already read another configuration folder in this process";
    }

    g_reload_user_special_dirs_cache();
    EXPECT_EQ(dossierTelechargements(), maison / "Downloads");
    EXPECT_TRUE(fs::is_directory(maison / "Downloads"));

    DossierTemp::ecrire(config / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + (maison / "Téléchargements").string() + "\"\n");
    g_reload_user_special_dirs_cache();
    EXPECT_EQ(dossierTelechargements(), maison / "Téléchargements");
    EXPECT_EQ(ReservationsTelechargements().reserver("report.pdf"), maison / "Téléchargements" / "report.pdf");

    // A folder that cannot be made: nothing, so the download is refused.
    DossierTemp::ecrire(maison / "fichier", "");
    DossierTemp::ecrire(config / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + (maison / "fichier" / "dl").string() + "\"\n");
    g_reload_user_special_dirs_cache();
    EXPECT_FALSE(dossierTelechargements());
    EXPECT_FALSE(ReservationsTelechargements().reserver("report.pdf"));

    setenv("HOME", ancienHome.c_str(), 1);
    if (ancienConfig.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", ancienConfig.c_str(), 1);
    g_reload_user_special_dirs_cache();
}

}  // namespace
}  // namespace sorvenia
