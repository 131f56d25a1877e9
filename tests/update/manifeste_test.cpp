#include <optional>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/cle_essai.hpp"
#include "support/dossier_temp.hpp"
#include "update/manifeste.hpp"

namespace sorvenia::MiseAJour {
namespace {

constexpr const char* kBase = "https://127.0.0.1:8443";

TEST(Manifeste, AdresseSousLeService) {
    EXPECT_EQ(adresseManifeste(kBase), "https://127.0.0.1:8443/telechargement/navigateur-linux.json");
}

TEST(Manifeste, AdresseDeLArchive) {
    struct Cas {
        const char* base;
        const char* url;
        bool acceptee;
    };
    const Cas cas[] = {
        {kBase, "https://127.0.0.1:8443/telechargement/navigateur-linux.zip", true},
        {kBase, "HTTPS://127.0.0.1:8443/telechargement/a/b.zip", true},
        {"https://sorvenia.example", "https://sorvenia.example:443/telechargement/n.zip", true},
        {"https://sorvenia.example/", "https://sorvenia.example/telechargement/n.zip", true},
        {"https://exemple.test/service", "https://exemple.test/service/telechargement/n.zip", true},
        {"https://exemple.test/service", "https://exemple.test/telechargement/n.zip", false},
        {kBase, "http://127.0.0.1:8443/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8444/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1/telechargement/n.zip", false},
        {kBase, "https://localhost:8443/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443.evil.test/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443@evil.test/telechargement/n.zip", false},
        {kBase, "https://x@127.0.0.1:8443/telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/", false},
        {kBase, "https://127.0.0.1:8443/telechargement", false},
        {kBase, "https://127.0.0.1:8443/telechargementX/n.zip", false},
        {kBase, "https://127.0.0.1:8443/autre/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/../api/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/./n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/../telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443/api/../telechargement/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/a/..", false},
        {kBase, "https://127.0.0.1:8443/telechargement/%2e%2e/api/n.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/%2E%2E%2Fapi", false},
        {kBase, "https://127.0.0.1:8443/telechargement/a\\..\\b.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/n.zip?x=1", false},
        {kBase, "https://127.0.0.1:8443/telechargement/n.zip#x", false},
        {kBase, "https://127.0.0.1:8443/telechargement/sorvenia- .2.0.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/n.zip\r\nX: y", false},
        {kBase, "https://127.0.0.1:8443/telechargement/\tn.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/n\x7f.zip", false},
        {kBase, "https://127.0.0.1:8443/telechargement/\xc3\xa9t\xc3\xa9.zip", false},
        {kBase, "/telechargement/n.zip", false},
        {kBase, "//127.0.0.1:8443/telechargement/n.zip", false},
        {kBase, "pas une adresse", false},
        {kBase, "", false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(dansTelechargements(c.url, c.base), c.acceptee) << c.base << " " << c.url;
    }
    // A NUL would end the text the parser sees, leaving the rest unchecked.
    using namespace std::string_view_literals;
    EXPECT_FALSE(dansTelechargements("https://127.0.0.1:8443/telechargement/n.zip\0x"sv, kBase));
}

// 2027-01-04T12:00:00Z, the instant the tables read at.
constexpr std::int64_t kMaintenant = 1799064000;
constexpr const char* kInstallee = "1.0";

// A manifest as the signing script writes it, `plus` laid over its fields.
std::string document(const nlohmann::json& plus = nlohmann::json::object()) {
    nlohmann::json m = {{"version", "2.0"},
                        {"systeme", "linux"},
                        {"url", std::string(kBase) + "/telechargement/n.zip"},
                        {"sha256", std::string(64, 'a')},
                        {"taille", 1234},
                        {"expire", "2027-02-01T00:00:00Z"}};
    m.merge_patch(plus);
    return m.dump();
}

TEST(Manifeste, FormeDuDocument) {
    const test::CleEssai cle("essai");
    const std::vector<CleSignature> cles{cle.publique()};
    const std::string url = std::string(kBase) + "/telechargement/n.zip";
    struct Cas {
        std::string texte;  // the manifest, signed as it is
        bool lu;
    };
    const Cas cas[] = {
        {document({{"autre", 1}}), true},
        {document({{"sha256", "AB"}}), true},
        {document({{"version", 2}}), false},
        {document({{"version", nullptr}}), false},
        {document({{"url", nullptr}}), false},
        {document({{"sha256", nullptr}}), false},
        {document({{"taille", nullptr}}), false},
        {document({{"taille", "1234"}}), false},
        {document({{"taille", -1}}), false},
        {document({{"taille", 0}}), false},
        {document({{"taille", 1.5}}), false},
        {document({{"taille", kTailleMax}}), true},
        {document({{"taille", kTailleMax + 1}}), false},
        {document({{"systeme", "mac"}}), false},
        {document({{"systeme", nullptr}}), false},
        {document({{"expire", nullptr}}), false},
        {document({{"expire", "demain"}}), false},
        {document({{"expire", 1800000000}}), false},
        {document({{"url", "https://127.0.0.1:8443/api/n.zip"}}), false},
        {R"(["2.0",")" + url + R"(","ab"])", false},
        {document().substr(0, 40), false},
        {"", false},
    };
    for (const auto& c : cas) {
        const auto lu = lireManifeste(cle.enveloppe(c.texte), kBase, cles, kMaintenant, kInstallee);
        EXPECT_EQ(lu.manifeste.has_value(), c.lu) << c.texte;
        if (!c.lu) {
            EXPECT_EQ(lu.refus, Refus::illisible) << c.texte;
        }
    }
    const auto lu = lireManifeste(cle.enveloppe(document()), kBase, cles, kMaintenant, kInstallee);
    ASSERT_TRUE(lu.manifeste);
    EXPECT_EQ(lu.manifeste->version, "2.0");
    EXPECT_EQ(lu.manifeste->url, url);
    EXPECT_EQ(lu.manifeste->sha256, std::string(64, 'a'));
    EXPECT_EQ(lu.manifeste->taille, 1234u);
    EXPECT_EQ(lu.manifeste->expire, 1801440000);
}

// Every way a manifest may come signed, or not, and what is made of it.
TEST(Manifeste, Signature) {
    const test::CleEssai actuelle("sorvenia-1"), suivante("sorvenia-2"), etrangere("pirate");
    const std::vector<CleSignature> seule{actuelle.publique()};
    const std::vector<CleSignature> deux{actuelle.publique(), suivante.publique()};
    using json = nlohmann::json;
    const std::string texte = document();
    const std::string signature = actuelle.signer(texte);
    const auto envelopper = [](const std::string& t, const std::string& cle, const json& sig) {
        return json{{"manifeste", t}, {"cle", cle}, {"signature", sig}}.dump();
    };
    std::string uneLettre = signature;
    uneLettre[10] = uneLettre[10] == 'A' ? 'B' : 'A';
    struct Cas {
        const char* nom;
        std::string corps;
        std::vector<CleSignature> cles;
        std::optional<Refus> refus;  // none: taken
    };
    const Cas cas[] = {
        {"bonne", actuelle.enveloppe(texte), seule, std::nullopt},
        {"clé suivante, les deux connues", suivante.enveloppe(texte), deux, std::nullopt},
        {"clé retirée de la liste", actuelle.enveloppe(texte), {suivante.publique()}, Refus::cleInconnue},
        {"clé suivante pas encore connue", suivante.enveloppe(texte), seule, Refus::cleInconnue},
        {"clé étrangère", etrangere.enveloppe(texte), deux, Refus::cleInconnue},
        {"signée par l'une, au nom de l'autre", envelopper(texte, "sorvenia-2", signature), deux,
         Refus::signatureFausse},
        {"aucune clé dans la build", actuelle.enveloppe(texte), {}, Refus::cleInconnue},
        {"une lettre changée", envelopper(texte, "sorvenia-1", uneLettre), seule, Refus::signatureFausse},
        {"signature d'un autre texte", envelopper(texte, "sorvenia-1", actuelle.signer(document({{"version", "3.0"}}))),
         seule, Refus::signatureFausse},
        {"une espace ajoutée au texte", envelopper(texte + " ", "sorvenia-1", signature), seule,
         Refus::signatureFausse},
        {"signature tronquée", envelopper(texte, "sorvenia-1", signature.substr(0, 84)), seule, Refus::signatureFausse},
        {"signature hors base64", envelopper(texte, "sorvenia-1", "!" + signature.substr(1)), seule,
         Refus::signatureFausse},
        {"signature vide", envelopper(texte, "sorvenia-1", ""), seule, Refus::signatureFausse},
        {"signature en nombre", envelopper(texte, "sorvenia-1", 12), seule, Refus::illisible},
        {"sans clé nommée", json{{"manifeste", texte}, {"signature", signature}}.dump(), seule, Refus::illisible},
        {"manifeste nu", texte, seule, Refus::nonSigne},
        {"enveloppe sans signature", json{{"manifeste", texte}, {"cle", "sorvenia-1"}}.dump(), seule,
         Refus::nonSigne},
        {"pas du JSON", "<html>404</html>", seule, Refus::illisible},
        {"expirée", actuelle.enveloppe(document({{"expire", "2027-01-04T11:59:59Z"}})), seule, Refus::expire},
        {"expirée à l'instant", actuelle.enveloppe(document({{"expire", "2027-01-04T12:00:00Z"}})), seule,
         Refus::expire},
        {"encore valide une seconde", actuelle.enveloppe(document({{"expire", "2027-01-04T12:00:01Z"}})), seule,
         std::nullopt},
        {"heure d'un autre fuseau", actuelle.enveloppe(document({{"expire", "2027-01-04T13:00:00+02:00"}})), seule,
         Refus::expire},
        {"date sans fuseau, lue en UTC", actuelle.enveloppe(document({{"expire", "2027-01-04T12:00:01"}})), seule,
         std::nullopt},
        {"plus ancienne", actuelle.enveloppe(document({{"version", "0.9.9"}})), seule, Refus::plusAncienne},
        {"la même", actuelle.enveloppe(document({{"version", "1.0.0"}})), seule, Refus::aJour},
        {"version illisible", actuelle.enveloppe(document({{"version", "2.0-beta"}})), seule, Refus::aJour},
    };
    for (const auto& c : cas) {
        const auto lu = lireManifeste(c.corps, kBase, c.cles, kMaintenant, kInstallee);
        EXPECT_EQ(lu.manifeste.has_value(), !c.refus) << c.nom;
        if (c.refus) {
            EXPECT_EQ(lu.refus, *c.refus) << c.nom;
        }
    }
}

// What the path of a manifest could hide: what counts is only what the key signed.
TEST(Manifeste, AttaquesCacheesParLeChemin) {
    const test::CleEssai cle("sorvenia-1");
    const std::vector<CleSignature> cles{cle.publique()};
    const std::string vrai = document();
    const std::string signature = cle.signer(vrai);
    const auto avec = [&](const std::string& texte) {
        return nlohmann::json{{"manifeste", texte}, {"cle", "sorvenia-1"}, {"signature", signature}}.dump();
    };
    // The hash of the attacker's archive, true of that archive, in a manifest the key never signed.
    const std::string piege = std::string(kBase) + "/telechargement/piege.zip";
    const std::string forges[] = {
        document({{"sha256", std::string(64, 'b')}}),
        document({{"url", piege}, {"sha256", std::string(64, 'b')}}),
        document({{"taille", 99999999}}),
        document({{"expire", "2099-01-01T00:00:00Z"}}),
        document({{"version", "9.0"}}),
    };
    for (const auto& f : forges) {
        const auto lu = lireManifeste(avec(f), kBase, cles, kMaintenant, kInstallee);
        EXPECT_FALSE(lu.manifeste) << f;
        EXPECT_EQ(lu.refus, Refus::signatureFausse) << f;
    }
    // Fields beside the envelope are never read: the signed text alone describes the archive.
    auto enveloppe = nlohmann::json::parse(avec(vrai));
    enveloppe["url"] = piege;
    enveloppe["sha256"] = std::string(64, 'b');
    const auto lu = lireManifeste(enveloppe.dump(), kBase, cles, kMaintenant, kInstallee);
    ASSERT_TRUE(lu.manifeste);
    EXPECT_EQ(lu.manifeste->url, std::string(kBase) + "/telechargement/n.zip");
    EXPECT_EQ(lu.manifeste->sha256, std::string(64, 'a'));
    // A signed manifest for another service is no manifest of this one.
    EXPECT_FALSE(lireManifeste(avec(vrai), "https://127.0.0.1:9443", cles, kMaintenant, kInstallee).manifeste);
}

TEST(Manifeste, ListeDeCles) {
    const test::CleEssai a("a"), b("b");
    const auto base64 = [](const CleSignature& c) {
        gchar* t = g_base64_encode(c.publique.data(), c.publique.size());
        std::string s = t;
        g_free(t);
        return s;
    };
    const std::string texte = "# commentaire\n\nsorvenia-2027 " + base64(a.publique()) + "\n  suivante\t" +
                              base64(b.publique()) + "  \r\ncourte AAAA\nsans-valeur\nnom/mauvais " +
                              base64(a.publique()) + "\nhors " + base64(a.publique()).substr(1) + "!\n";
    const auto cles = lireListeCles(texte);
    ASSERT_EQ(cles.size(), 2u);
    EXPECT_EQ(cles[0].nom, "sorvenia-2027");
    EXPECT_EQ(cles[0].publique, a.publique().publique);
    EXPECT_EQ(cles[1].nom, "suivante");
    EXPECT_EQ(cles[1].publique, b.publique().publique);
    // The shipped list reads whole; the test keys are never in it.
    EXPECT_GE(clesIntegrees().size(), 2u);
    EXPECT_FALSE(trouverCle(clesIntegrees(), "essai"));
}

// Only the test build reads a key file named by the environment: the shipped program does
// not even hold the variable's name.
TEST(Manifeste, SeulLeProgrammeDeTestLitDesClesEnPlus) {
    const auto contient = [](const char* executable) {
        const std::string octets = test::DossierTemp::lire(executable);
        EXPECT_GT(octets.size(), 0u) << executable;
        return octets.find("SORVENIA_CLES_ESSAI") != std::string::npos;
    };
    EXPECT_FALSE(contient(SORVENIA_EXECUTABLE));
    EXPECT_TRUE(contient(SORVENIA_EXECUTABLE_ESSAI));
}

TEST(Manifeste, MemeOrigine) {
    struct Cas {
        const char* cible;
        bool meme;
    };
    const Cas cas[] = {
        {"https://127.0.0.1:8443/telechargement/autre.json", true},
        {"HTTPS://127.0.0.1:8443/", true},
        {"https://127.0.0.1:8444/telechargement/n.json", false},
        {"http://127.0.0.1:8443/telechargement/n.json", false},
        {"https://localhost:8443/telechargement/n.json", false},
        {"https://x@127.0.0.1:8443/", false},
        {"https://127.0.0.1:8443.evil.test/", false},
        {"/telechargement/n.json", false},
        {"", false},
    };
    for (const auto& c : cas) EXPECT_EQ(memeOrigine(c.cible, kBase), c.meme) << c.cible;
    EXPECT_TRUE(memeOrigine("https://sorvenia.example:443/x", "https://sorvenia.example"));
}

}  // namespace
}  // namespace sorvenia::MiseAJour
