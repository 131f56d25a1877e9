/*
 * Exercises the settings store against real files in a temporary folder: values set in memory,
 * saved with enregistrer(), then read back either as raw JSON or through a second store. Reading
 * must tolerate anything, falling back to the defaults when the file as a whole is unusable and to
 * zero, false or no value when one entry has the wrong type. Saving must leave valid JSON under
 * the final name and no temporary file behind. The last tests cover what is computed from the
 * settings: search addresses and the home page's sites.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "settings/chemins.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using test::DossierTemp;

class ReglagesTest : public test::AvecDossierTemp {
protected:
    fs::path fichier() const { return dossier() / "parametres.json"; }
    // Reads the disk and not the store. The parse throws on invalid JSON, so each call also checks
    // that the saved file is well formed.
    json lu() const { return json::parse(DossierTemp::lire(fichier())); }
};

TEST_F(ReglagesTest, DefaultsWithoutFileAndNoFileUntilSaved) {
    Reglages r(fichier(), pages());
    EXPECT_EQ(Reglages::defauts().size(), 22u);
    EXPECT_EQ(r.s("Moteur"), "google");
    EXPECT_EQ(r.n("DechargementMinutes"), 10);
    // A number counts as true when it is not zero, so the 10 minutes above also read as "on".
    EXPECT_TRUE(r.b("DechargementMinutes"));
    EXPECT_TRUE(r.b("ReprendreSession"));
    EXPECT_FALSE(r.b("Vpn"));
    EXPECT_EQ(r.s("Accent"), "#e5384a");
    EXPECT_EQ(r.s("VpnRelais"), "https://sorvenia.app:3129");
    EXPECT_EQ(r.n("VeilleSecondes"), 30);
    EXPECT_EQ(r.s("Fond"), "nuit");
    // No value at all, which is distinct from an empty text.
    EXPECT_FALSE(r.s("Raccourcis"));
    EXPECT_FALSE(fs::exists(fichier()));
}

TEST_F(ReglagesTest, LenientGetters) {
    Reglages r(fichier(), pages());
    r.poser("texte", "10");
    r.poser("flottant", -2.9);
    r.poser("zero", 0.0);
    r.poser("vrai", true);
    r.poser("tableau", json::array({1}));
    r.poser("objet", json::object({{"a", 1}}));
    // The largest 64-bit unsigned value. A plain conversion to a signed 64-bit integer would turn
    // it into -1, hence the check below that n() stays positive.
    r.poser("grand", json(std::uint64_t{18446744073709551615ull}));
    // Text is not parsed as a number: "10" gives 0, and false as a boolean.
    EXPECT_EQ(r.n("texte"), 0);
    EXPECT_FALSE(r.b("texte"));
    EXPECT_FALSE(r.s("vrai"));
    // The fraction is cut towards zero; rounding down would give -3.
    EXPECT_EQ(r.n("flottant"), -2);
    EXPECT_TRUE(r.b("flottant"));
    EXPECT_FALSE(r.b("zero"));
    EXPECT_EQ(r.n("vrai"), 1);
    EXPECT_FALSE(r.b("tableau"));
    EXPECT_FALSE(r.b("objet"));
    EXPECT_EQ(r.n("objet"), 0);
    EXPECT_EQ(r.n("absent"), 0);
    EXPECT_GT(r.n("grand"), 0);
}

// Null works as "no value" for as long as the store lives: it masks the default in memory. As the
// key is then left out of the file, the next store finds nothing there and uses the default again.
TEST_F(ReglagesTest, NullHidesValueAndIsLeftOutOfFile) {
    {
        Reglages r(fichier(), pages());
        r.poser("Accent", nullptr);
        EXPECT_FALSE(r.s("Accent"));
        r.poser("ReprendreSession", json());
        EXPECT_FALSE(r.b("ReprendreSession"));
        EXPECT_EQ(r.n("ReprendreSession"), 0);
        r.enregistrer();
    }
    const json fichierLu = lu();
    EXPECT_FALSE(fichierLu.contains("Accent"));
    EXPECT_FALSE(fichierLu.contains("ReprendreSession"));
    Reglages relu(fichier(), pages());
    EXPECT_EQ(relu.s("Accent"), "#e5384a");  // default back after a restart
}

TEST_F(ReglagesTest, SaveRoundTripKeepsTypesAndUnknownKeys) {
    DossierTemp::ecrire(fichier(), R"({"Inconnue": {"x": [1, 2.5, "t"]}, "Moteur": "bing"})");
    {
        Reglages r(fichier(), pages());
        EXPECT_EQ(r.s("Moteur"), "bing");
        // This is JSON held as text. It must come back as a string, not be unfolded into an array.
        r.poser("Raccourcis", R"([{"nom":"a"}])");
        r.poser("SessionActif", std::int64_t{2});
        r.enregistrer();
    }
    const std::string texte = DossierTemp::lire(fichier());
    EXPECT_NE(texte.find("\n  \"Moteur\": \"bing\""), std::string::npos) << "one member per line";
    const json j = json::parse(texte);
    EXPECT_EQ(j["Inconnue"], json::parse(R"({"x": [1, 2.5, "t"]})"));
    EXPECT_TRUE(j["Raccourcis"].is_string());
    EXPECT_TRUE(j["SessionActif"].is_number_integer());
    EXPECT_TRUE(j["ReprendreSession"].is_boolean());
    // The 22 defaults are written out too, plus the three keys outside them: Inconnue, Raccourcis
    // and SessionActif.
    EXPECT_EQ(j.size(), 22u + 3u);
    EXPECT_FALSE(fs::exists(dossier() / "parametres.json.tmp"));
}

TEST_F(ReglagesTest, BrokenFilesReadAsDefaultsAndNextSaveWritesAnObject) {
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once. The last two cases hold a readable "bing", yet the whole file is refused because of
    // the text after the object or the invalid UTF-8.
    const std::string cas[] = {
        "[1, 2, 3]",
        "{\"Moteur\": ",
        "\"texte seul\"",
        "42",
        "",
        std::string("\x00\xff\xfe\x01garbage\x80\x80", 14),
        "{\"Moteur\": \"bing\"} trailing",
        "{\"Moteur\": \"\xff\xfe\"}",
    };
    for (const auto& contenu : cas) {
        DossierTemp::ecrire(fichier(), contenu);
        Reglages r(fichier(), pages());
        EXPECT_EQ(r.s("Moteur"), "google");
        EXPECT_EQ(r.n("DechargementMinutes"), 10);
        // Saving over the broken file replaces it with the defaults, and the next turn overwrites
        // that with its own content.
        r.enregistrer();
        const json j = lu();
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["Moteur"], "google");
    }
}

// A wrong type and a null are treated differently. The wrong type stays in the store, reads as
// zero, false or no value, and is saved back as it was, whereas a null in the file counts as
// absent, so the default is used and saved.
TEST_F(ReglagesTest, WrongTypesNeverThrowAndNullKeepsDefault) {
    DossierTemp::ecrire(fichier(),
                        R"({"DechargementMinutes": "10", "Accent": null, "Vpn": [true], "Moteur": 3})");
    Reglages r(fichier(), pages());
    EXPECT_EQ(r.n("DechargementMinutes"), 0);
    EXPECT_EQ(r.s("Accent"), "#e5384a");
    EXPECT_FALSE(r.b("Vpn"));
    EXPECT_FALSE(r.s("Moteur"));
    // The engine setting is the number 3, so it has no text and the search falls back to Google.
    EXPECT_EQ(r.recherche("x"), "https://www.google.com/search?q=x");
    r.enregistrer();
    EXPECT_EQ(lu()["Accent"], "#e5384a");
    EXPECT_EQ(lu()["DechargementMinutes"], "10");
}

TEST_F(ReglagesTest, InvalidUtf8ValueIsSavedAsValidJson) {
    Reglages r(fichier(), pages());
    // By default nlohmann's dump throws on invalid UTF-8, which would lose the whole save for one
    // bad page title. Only the address is checked afterwards; the form the title takes is left
    // open.
    r.poser("Session", json::array({{{"Url", "https://a.fr/"}, {"Titre", "bad \xff\xfe title"}}}));
    r.enregistrer();
    const json j = lu();
    EXPECT_EQ(j["Session"][0]["Url"], "https://a.fr/");
}

TEST_F(ReglagesTest, InterruptedSaveLeavesAWholeFile) {
    // A stale temporary file from a crash mid-save changes nothing and is replaced.
    DossierTemp::ecrire(fichier(), R"({"Moteur": "qwant"})");
    DossierTemp::ecrire(dossier() / "parametres.json.tmp", "{\"Moteur\": \"bi");
    Reglages r(fichier(), pages());
    EXPECT_EQ(r.s("Moteur"), "qwant");
    r.poser("Moteur", "ecosia");
    r.enregistrer();
    EXPECT_EQ(lu()["Moteur"], "ecosia");
    EXPECT_FALSE(fs::exists(dossier() / "parametres.json.tmp"));
}

TEST_F(ReglagesTest, FallsBackToDirectWriteWhenTheTemporaryFileCannotBeMade) {
    // A folder squatting the temporary name makes the atomic path fail.
    fs::create_directory(dossier() / "parametres.json.tmp");
    Reglages r(fichier(), pages());
    r.poser("Moteur", "bing");
    r.enregistrer();
    EXPECT_EQ(lu()["Moteur"], "bing");
}

TEST_F(ReglagesTest, FailedRenameStillLeavesAValidFile) {
    // The target is a folder: the rename cannot replace it, nor can the direct write. Nothing
    // throws and the temporary file does not linger.
    fs::create_directory(fichier());
    Reglages r(fichier(), pages());
    r.enregistrer();
    EXPECT_TRUE(fs::is_directory(fichier()));
    EXPECT_FALSE(fs::exists(dossier() / "parametres.json.tmp"));
}

TEST_F(ReglagesTest, SearchAddressEncoding) {
    Reglages r(fichier(), pages());
    struct Cas {
        const char* texte;
        const char* encode;
    };
    // Escaping works on UTF-8 bytes with upper-case hex digits: "é" is the bytes C3 A9 and gives
    // %C3%A9. A space becomes %20, not "+", and a literal "+" is escaped so that it is not read as
    // a space.
    const Cas cas[] = {
        {"a b&c", "a%20b%26c"},
        {"été", "%C3%A9t%C3%A9"},
        {"AZaz09-._~!$'()*,;:@/", "AZaz09-._~!$'()*,;:@/"},
        {"+=?#%\"<>[]\\^`{|}", "%2B%3D%3F%23%25%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D"},
        {" x\t\n", "%20x%09%0A"},
        {"", ""},
        {"😀", "%F0%9F%98%80"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(r.recherche(c.texte), std::string("https://www.google.com/search?q=") + c.encode)
            << c.texte;
    }
    const std::pair<const char*, const char*> moteurs[] = {
        {"duckduckgo", "https://duckduckgo.com/?q=x"},
        {"bing", "https://www.bing.com/search?q=x"},
        {"qwant", "https://www.qwant.com/?q=x"},
        {"ecosia", "https://www.ecosia.org/search?q=x"},
        {"inconnu", "https://www.google.com/search?q=x"},
        {"Google", "https://www.google.com/search?q=x"},
    };
    for (const auto& [id, attendu] : moteurs) {
        r.poser("Moteur", id);
        EXPECT_EQ(r.recherche("x"), attendu) << id;
    }
    ASSERT_EQ(Reglages::moteurs().size(), 5u);
    EXPECT_EQ(Reglages::moteurs()[1].nom, "DuckDuckGo");
}

TEST_F(ReglagesTest, HomeSitesFromSettingElseShippedFileElseEmpty) {
    DossierTemp livres;
    // Each of these stores is a temporary used for one call. The store tested further down has to
    // be a new one, made after the shipped file is written, since a store keeps what it read.
    EXPECT_EQ(Reglages(fichier(), livres.chemin()).raccourcis(), json::array());
    EXPECT_EQ(Reglages(fichier()).raccourcis(), json::array());  // no shipped pages at all

    DossierTemp::ecrire(livres / "raccourcis.json", R"([{"nom": "livre"}])");
    Reglages r(fichier(), livres.chemin());
    EXPECT_EQ(r.raccourcis(), json::parse(R"([{"nom": "livre"}])"));
    // In order: text that is valid JSON but not an array, text that is not JSON, a wrong type, and
    // an empty array. None of them gives a list to show, so the shipped one is used.
    for (json valeur : {json("{}"), json("pas du json"), json(3), json::array()}) {
        r.poser("Raccourcis", valeur);
        EXPECT_EQ(r.raccourcis(), json::parse(R"([{"nom": "livre"}])")) << valeur;
    }
    r.poser("Raccourcis", R"([{"nom": "mien"}])");
    EXPECT_EQ(r.raccourcis(), json::parse(R"([{"nom": "mien"}])"));

    // The shipped file is read once per store (the address field asks on every key).
    DossierTemp::ecrire(livres / "raccourcis.json", R"({"pas": "un tableau"})");
    // Removes the user's own list so that the shipped one shows through again. It is still the
    // content read earlier, while the new store below reads the changed file, finds an object and
    // gives an empty list.
    r.poser("Raccourcis", nullptr);
    EXPECT_EQ(r.raccourcis(), json::parse(R"([{"nom": "livre"}])"));
    EXPECT_EQ(Reglages(fichier(), livres.chemin()).raccourcis(), json::array());
}

}  // namespace
}  // namespace sorvenia
