// The release signing script (scripts/signer-manifeste.py, over the openssl command) writes
// what the browser takes, with the key line it prints for the built-in list.

#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/dossier_temp.hpp"
#include "update/manifeste.hpp"

namespace sorvenia::MiseAJour {
namespace {
using test::DossierTemp;

// Standard output of the command, or none when it failed.
std::optional<std::string> sortie(const std::vector<std::string>& mots) {
    // The pointers lead into the strings of mots, which outlive the call because g_spawn_sync
    // returns only once the command has ended. The closing null marks the end of the list.
    std::vector<gchar*> argv;
    for (const auto& m : mots) argv.push_back(const_cast<gchar*>(m.c_str()));
    argv.push_back(nullptr);
    gchar* texte = nullptr;
    int statut = -1;
    // False here means the command could not be run at all; PATH is searched, so openssl and
    // python3 can be given by name alone.
    if (!g_spawn_sync(nullptr, argv.data(), nullptr, static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL),
                      nullptr, nullptr, &texte, nullptr, &statut, nullptr)) {
        return std::nullopt;
    }
    std::string resultat = texte ? texte : "";
    g_free(texte);
    // The command ran but exited with an error or was killed: its output is dropped, so a caller
    // never takes half a result for a good one.
    if (!g_spawn_check_wait_status(statut, nullptr)) return std::nullopt;
    return resultat;
}

TEST(SignerManifeste, CeQueLeScriptSigneEstPris) {
    DossierTemp temp;
    const std::string cle = (temp / "cle.pem").string();
    ASSERT_TRUE(sortie({"openssl", "genpkey", "-algorithm", "ed25519", "-out", cle}));
    const std::string script = std::string(SORVENIA_SOURCE_DIR) + "/scripts/signer-manifeste.py";
    const auto ligne = sortie({"python3", script, "--cle", cle, "--nom", "sortie-2027", "--publique"});
    ASSERT_TRUE(ligne);
    // The printed line goes through the browser's own reader, and the keys it yields check every
    // signature below.
    const auto cles = lireListeCles(*ligne);
    ASSERT_EQ(cles.size(), 1u) << *ligne;
    EXPECT_EQ(cles[0].nom, "sortie-2027");

    const std::string archive(70000, 'z');
    DossierTemp::ecrire(temp / "n.zip", archive);
    const std::string base = "https://127.0.0.1:8443";
    const std::string url = base + "/telechargement/n.zip";
    const auto construit = sortie({"python3", script, "--cle", cle, "--nom", "sortie-2027", "--version", "3.1",
                                   "--url", url, "--archive", (temp / "n.zip").string(), "--jours", "2"});
    ASSERT_TRUE(construit);
    const std::int64_t maintenant = g_get_real_time() / G_USEC_PER_SEC;
    const auto lu = lireManifeste(*construit, base, cles, maintenant, "3.0");
    ASSERT_TRUE(lu.manifeste) << *construit;
    EXPECT_EQ(lu.manifeste->url, url);
    EXPECT_EQ(lu.manifeste->taille, archive.size());
    gchar* empreinte = g_compute_checksum_for_string(G_CHECKSUM_SHA256, archive.data(), archive.size());
    EXPECT_EQ(lu.manifeste->sha256, empreinte);
    g_free(empreinte);
    // Signed for two days, and the clock was read after the script ended, so the expiry can fall
    // slightly before maintenant + 172800. It must lie beyond one day, and at most 60 s past two.
    EXPECT_GT(lu.manifeste->expire, maintenant + 86400);
    EXPECT_LE(lu.manifeste->expire, maintenant + 2 * 86400 + 60);
    // Three days on, the two-day manifest is out of date although its signature still holds.
    EXPECT_EQ(lireManifeste(*construit, base, cles, maintenant + 3 * 86400, "3.0").refus, Refus::expire);
    // The key was generated a moment ago, so the built-in list cannot know it.
    EXPECT_EQ(lireManifeste(*construit, base, clesIntegrees(), maintenant, "3.0").refus, Refus::cleInconnue);

    // A manifest given whole is signed byte for byte, non-ASCII text and spacing kept.
    const std::string texte = R"({ "version": "3.2", "systeme": "linux", "url": ")" + url +
                              R"(", "sha256": "ab", "taille": 1, "expire": "2099-01-01T00:00:00Z", "note": "été" })";
    DossierTemp::ecrire(temp / "m.json", texte);
    const auto tel = sortie({"python3", script, "--cle", cle, "--nom", "sortie-2027", "--manifeste",
                             (temp / "m.json").string()});
    ASSERT_TRUE(tel);
    // The manifest travels as a JSON string, not as a nested object, so the comparison covers each
    // space and the accented letters. Parsing and writing it again could change both.
    EXPECT_EQ(nlohmann::json::parse(*tel)["manifeste"], texte);
    // No --jours this time: the expiry is the one written in the text.
    EXPECT_TRUE(lireManifeste(*tel, base, cles, maintenant, "3.0").manifeste);
}

}  // namespace
}  // namespace sorvenia::MiseAJour
