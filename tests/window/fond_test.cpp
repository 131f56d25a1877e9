// The background image: strict reading of the data address, and the one file it leaves.

#include "window/logique/fond.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include "support/dossier_temp.hpp"

namespace sorvenia::test {
namespace {
namespace fs = std::filesystem;

std::string base64(const std::string& octets) {
    gchar* t = g_base64_encode(reinterpret_cast<const guchar*>(octets.data()), octets.size());
    std::string r(t);
    g_free(t);
    return r;
}

TEST(Fond, Base64Strict) {
    const struct {
        const char* texte;
        std::optional<std::string> attendu;
    } cas[] = {
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"/+/+", "\xff\xef\xfe"},
        {"", {}},
        {"QUJ", {}},          // length not a multiple of 4
        {"QUJDRA", {}},       // padding left out
        {"QU I=", {}},        // white space
        {"QUJD\nQUJD", {}},   // a line break
        {"Q===", {}},         // three padding characters
        {"QQ==QUJD", {}},     // padding inside
        {"QU=D", {}},
        {"QUJ-", {}},         // the URL-safe alphabet is not the standard one
        {"QUJ\xc3\xa9", {}},
    };
    for (const auto& c : cas) EXPECT_EQ(base64Strict(c.texte, 100), c.attendu) << c.texte;
    EXPECT_EQ(base64Strict("QUJD", 3), "ABC");
    EXPECT_EQ(base64Strict("QUJD", 2), std::nullopt);  // too large once decoded
    EXPECT_EQ(base64Strict("QUI=", 2), "AB");
}

TEST(Fond, AdresseDeDonnees) {
    const std::string png = base64("\x89PNG\r\n");
    const struct {
        std::string image;
        std::optional<std::string> extension;
    } cas[] = {
        {"data:image/png;base64," + png, "png"},
        {"data:image/jpeg;base64," + png, "jpg"},
        {"data:image/webp;base64," + png, "webp"},
        {"data:image/gif;base64," + png, "gif"},
        {"data:image/jpg;base64," + png, {}},
        {"data:image/svg+xml;base64," + png, {}},
        {"data:image/PNG;base64," + png, {}},
        {"data:image/png;charset=utf-8;base64," + png, {}},
        {"data:image/png," + png, {}},
        {"data:image/png;base64,", {}},
        {"data:image/png;base64," + png.substr(0, 4) + "\n" + png.substr(4), {}},
        {" data:image/png;base64," + png, {}},
        {"data:text/html;base64," + png, {}},
        {"", {}},
    };
    for (const auto& c : cas) {
        const auto lue = lireFond(c.image);
        EXPECT_EQ(lue ? std::optional(lue->extension) : std::nullopt, c.extension) << c.image;
        if (lue) {
            EXPECT_EQ(lue->octets, "\x89PNG\r\n");
        }
    }
}

TEST(Fond, QuinzeMioAuPlus) {
    std::string octets(kFondMax, 'x');
    EXPECT_TRUE(lireFond("data:image/png;base64," + base64(octets)));
    octets.push_back('x');
    EXPECT_FALSE(lireFond("data:image/png;base64," + base64(octets)));
}

TEST(Fond, UnSeulFichierFondApres) {
    DossierTemp temp;
    const fs::path dossier = temp / "fichiers";  // made when missing
    auto poser = [&](const std::string& extension, const std::string& octets) {
        const auto prepare = preparerFond(dossier, {extension, octets});
        ASSERT_TRUE(prepare);
        EXPECT_FALSE(prepare->filename().string().starts_with("fond."));
        installerFond(dossier, *prepare, extension);
    };
    poser("jpg", "jpeg");
    DossierTemp::ecrire(dossier / "fond.webp", "vieux");
    fs::create_directory(dossier / "fond.d");
    DossierTemp::ecrire(dossier / "autre.png", "garde");
    poser("png", "png");
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(dossier)) noms.push_back(e.path().filename());
    std::sort(noms.begin(), noms.end());
    EXPECT_EQ(noms, (std::vector<std::string>{"autre.png", "fond.png"}));
    EXPECT_EQ(DossierTemp::lire(dossier / "fond.png"), "png");

    // Nothing prepared (the write failed): the old images go all the same.
    installerFond(dossier, {}, "gif");
    EXPECT_FALSE(fs::exists(dossier / "fond.png"));
    EXPECT_FALSE(fs::exists(dossier / "fond.gif"));
    EXPECT_TRUE(fs::exists(dossier / "autre.png"));
}

}  // namespace
}  // namespace sorvenia::test
