// The background image: strict reading of the data address, the one file it leaves, the old
// one kept when the new cannot be stored, and the last one chosen winning.

#include "window/logique/fond.hpp"

#include <cctype>
#include <map>

#include <glib.h>
#include <gtest/gtest.h>

#include "support/dossier_temp.hpp"
#include "window/logique/envois_fond.hpp"

namespace sorvenia {
void PrintTo(EnvoisFond::Resultat resultat, std::ostream* flux) {
    static const char* const noms[] = {"posee", "illisible", "nonEnregistree", "depassee"};
    *flux << noms[static_cast<int>(resultat)];
}
}  // namespace sorvenia

namespace sorvenia::test {
namespace {
namespace fs = std::filesystem;

std::string base64(const std::string& octets) {
    gchar* t = g_base64_encode(reinterpret_cast<const guchar*>(octets.data()), octets.size());
    std::string r(t);
    g_free(t);
    return r;
}

std::vector<std::string> noms(const fs::path& dossier) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dossier)) n.push_back(e.path().filename());
    std::sort(n.begin(), n.end());
    return n;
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
        EXPECT_TRUE(installerFond(dossier, *prepare, extension));
    };
    poser("jpg", "jpeg");
    DossierTemp::ecrire(dossier / "fond.webp", "vieux");
    fs::create_directory(dossier / "fond.d");
    DossierTemp::ecrire(dossier / "autre.png", "garde");
    poser("png", "png");
    EXPECT_EQ(noms(dossier), (std::vector<std::string>{"autre.png", "fond.png"}));
    EXPECT_EQ(DossierTemp::lire(dossier / "fond.png"), "png");
}

// An image that could not be written, or not take its name, leaves the old one in place and
// nothing written aside behind it.
TEST(Fond, EchecGardeLAncienFond) {
    for (const bool ecrite : {false, true}) {
        DossierTemp temp;
        const fs::path dossier = temp / "fichiers";
        fs::create_directories(dossier / "fond.png");  // the new image's name taken
        DossierTemp::ecrire(dossier / "fond.png" / "occupe", "");
        DossierTemp::ecrire(dossier / "fond.jpg", "ancien");
        fs::path prepare;
        if (ecrite) prepare = *preparerFond(dossier, {"png", "png"});
        EXPECT_FALSE(installerFond(dossier, prepare, "png")) << ecrite;
        EXPECT_EQ(noms(dossier), (std::vector<std::string>{"fond.jpg", "fond.png"})) << ecrite;
        EXPECT_EQ(DossierTemp::lire(dossier / "fond.jpg"), "ancien") << ecrite;
    }
}

// Uploads numbered as they arrive; each worker's end installs its image only while no later
// upload was chosen. Steps: a capital letter chooses that upload, a small one ends its worker.
TEST(Fond, LaDerniereImageChoisieGagne) {
    using Resultat = EnvoisFond::Resultat;
    const std::string png = "data:image/png;base64," + base64("A"), gif = "data:image/gif;base64," + base64("B");
    const struct {
        const char* etapes;
        std::vector<Resultat> resultats;  // of each end, in order
        std::vector<std::string> restent;
        const char* image;  // content of the one "fond." file
    } cas[] = {
        {"ABba", {Resultat::posee, Resultat::depassee}, {"fond.gif"}, "B"},  // the first ends last
        {"ABab", {Resultat::depassee, Resultat::posee}, {"fond.gif"}, "B"},
        {"AaBb", {Resultat::posee, Resultat::posee}, {"fond.gif"}, "B"},
        {"BbAa", {Resultat::posee, Resultat::posee}, {"fond.png"}, "A"},
        // The later one unwritable or unreadable: the earlier never takes over from the old.
        {"AEae", {Resultat::depassee, Resultat::nonEnregistree}, {"fond.jpg"}, "ancien"},
        {"AIai", {Resultat::depassee, Resultat::illisible}, {"fond.jpg"}, "ancien"},
    };
    for (const auto& c : cas) {
        DossierTemp temp;
        const fs::path dossier = temp / "fichiers";
        fs::create_directories(dossier);
        DossierTemp::ecrire(dossier / "fond.jpg", "ancien");
        EnvoisFond envois;
        std::map<char, std::uint64_t> numeros;
        std::vector<Resultat> resultats;
        for (const char* e = c.etapes; *e; ++e) {
            if (std::isupper(*e)) {
                numeros[*e] = envois.choisir();
                continue;
            }
            EnvoisFond::Prepare prepare;
            switch (*e) {
            case 'a': prepare = EnvoisFond::preparer(png, dossier); break;
            case 'b': prepare = EnvoisFond::preparer(gif, dossier); break;
            case 'e': prepare = EnvoisFond::preparer(gif, temp / "fichiers" / "fond.jpg" / "x"); break;  // unwritable
            case 'i': prepare = EnvoisFond::preparer("data:image/gif;base64,QQ", dossier); break;
            }
            resultats.push_back(envois.installer(numeros[static_cast<char>(std::toupper(*e))], dossier, prepare));
        }
        EXPECT_EQ(resultats, c.resultats) << c.etapes;
        EXPECT_EQ(noms(dossier), c.restent) << c.etapes;  // no file written aside is left
        EXPECT_EQ(DossierTemp::lire(dossier / c.restent.front()), c.image) << c.etapes;
    }
}

}  // namespace
}  // namespace sorvenia::test
