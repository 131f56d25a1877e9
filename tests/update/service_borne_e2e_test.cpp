// What the service answers is bounded while it is read: a body or a header block that never
// ends, an answer that drips, each stops the client at its bound, and an account call never
// follows a redirection.

#include <chrono>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "interfaces/vue_web.hpp"
#include "platform/compte_webkit.hpp"
#include "platform/mise_a_jour_reseau.hpp"
#include "support/attente.hpp"
#include "support/dossier_temp.hpp"
#include "support/serveur_hostile.hpp"
#include "support/service_local.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ServeurHostile;
using test::attendre;
using F = ServeurHostile::Facon;

// Past the bound, a client that kept reading would have taken far more than these.
constexpr std::uint64_t kLargementPlusQueLeManifeste = 16u << 20;

// One way for the server to misbehave. The name goes only into SCOPED_TRACE, so that a failed
// check tells which turn of the loop it came from.
struct Cas {
    const char* nom;
    F facon;
};
// Shared by the three bound tests below. Each turn starts its own ServeurHostile, so the counts of
// requests and bytes sent begin again from zero.
const Cas kCas[] = {{"corps sans fin", F::corpsSansFin}, {"en-têtes sans fin", F::entetesSansFin},
                    {"goutte à goutte", F::goutteAGoutte}};

TEST(ServiceBorne, ManifesteLuDansSesBornes) {
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.nom);
        ServeurHostile serveur(c.facon);
        const std::string url = serveur.adresse("/telechargement/navigateur-linux.json");
        bool fini = false;
        // Starts filled, so that finding it empty afterwards proves the callback delivered "no
        // body" and did not merely leave it untouched.
        std::optional<std::string> corps = "pas encore";
        MiseAJour::lire(url, url, [&](std::optional<std::string> c) {
            // The flag is set after the body, so the result is already in place when the wait
            // below sees it.
            corps = std::move(c);
            fini = true;
        }, 1s);
        ASSERT_TRUE(attendre([&] { return fini; }, 30s));
        EXPECT_FALSE(corps);
        // Exactly one request: a client that gave up at its bound must not try again by itself.
        EXPECT_EQ(serveur.requetes(), 1);
        EXPECT_LT(serveur.envoyes(), kLargementPlusQueLeManifeste);
        if (c.facon != F::goutteAGoutte) {
            EXPECT_TRUE(attendre([&] { return serveur.coupe(); }, 10s));
        }
    }
}

TEST(ServiceBorne, TelechargementArreteALaTailleSignee) {
    test::DossierTemp temp;
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.nom);
        ServeurHostile serveur(c.facon);
        const std::string url = serveur.adresse("/telechargement/navigateur-linux.zip");
        // The same path serves all three turns, so a partial file left by one must be gone before
        // the next begins.
        const fs::path fichier = temp / "archive.zip";
        // Empty until the callback runs, which keeps "not answered yet" apart from an answer of
        // false.
        std::optional<bool> recu;
        MiseAJour::telecharger(url, url, 100000, fichier, [&](bool r) { recu = r; }, 1s);
        ASSERT_TRUE(attendre([&] { return recu.has_value(); }, 30s));
        EXPECT_FALSE(*recu);
        EXPECT_FALSE(fs::exists(fichier));
        // The size passed is 100000, but the ceiling checked is 16 << 20 = 16777216, so data
        // already on its way when the client stops does not fail the test.
        EXPECT_LT(serveur.envoyes(), kLargementPlusQueLeManifeste);
    }
}

class FabriqueInutile final : public FabriqueVues {
public:
    std::unique_ptr<VueWeb> creer(VueWeb*) override { return nullptr; }
};

class ServiceBorneCompte : public ::testing::Test {
protected:
    // The variable belongs to the whole process: left set, it would point later tests at a server
    // that is gone.
    ~ServiceBorneCompte() override { unsetenv("SORVENIA_SERVICE"); }

    // Makes one call with a fresh client and waits for its answer. The variable is set before the
    // client is built, replacing the previous turn's address. A status of -1 means the callback
    // never ran within 30 s, which no test here expects.
    ReponseCompte appeler(const std::string& base, const std::string& chemin, const std::string& jeton = "x") {
        setenv("SORVENIA_SERVICE", base.c_str(), 1);
        CompteWebkit compte([this]() -> FabriqueVues& { return fabrique_; }, 10s, 1s);
        std::optional<ReponseCompte> reponse;
        compte.appeler("POST", chemin, jeton, std::nullopt, [&](ReponseCompte r) { reponse = std::move(r); });
        EXPECT_TRUE(attendre([&] { return reponse.has_value(); }, 30s));
        return reponse.value_or(ReponseCompte{-1, std::nullopt});
    }

    FabriqueInutile fabrique_;
};

TEST_F(ServiceBorneCompte, AppelLuDansSesBornes) {
    for (const auto& c : kCas) {
        SCOPED_TRACE(c.nom);
        ServeurHostile serveur(c.facon);
        const ReponseCompte r = appeler(serveur.adresse(""), "/api/vpn");
        // A call stopped at its bound still answers, with status 0 and no body.
        EXPECT_EQ(r.statut, 0);
        EXPECT_FALSE(r.reponse);
        // The account's bound is larger than the manifest's, still far from what was on offer.
        EXPECT_LT(serveur.envoyes(), 64u << 20);
    }
}

TEST_F(ServiceBorneCompte, AppelNeSuitAucuneRedirection) {
    test::ServiceLocal service;
    // Three forms of target: an absolute address on the same service, a bare path, and https on
    // the same port.
    for (const std::string& cible : {service.adresse("/api/navigateur/profil"), std::string("/api/navigateur/profil"),
                                    "https://localhost:" + std::to_string(service.port()) + "/api/vpn"}) {
        SCOPED_TRACE(cible);
        service.redirection("/api/vpn", cible);
        const std::string avant = service.journal();
        const ReponseCompte r = appeler(service.base(), "/api/vpn", service.jeton());
        EXPECT_EQ(r.statut, 302);
        // The journal keeps growing over the turns, so only what follows the earlier text is
        // compared. A redirection followed within the service would add a second line.
        EXPECT_EQ(service.journal().substr(avant.size()), "POST /api/vpn 302\n");
    }
}

}  // namespace
}  // namespace sorvenia
