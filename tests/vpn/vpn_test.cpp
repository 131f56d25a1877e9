/*
 * Checks two halves of the VPN start-up: how a relay address is read, and how the announcement to
 * the account service turns into one decision. The first half feeds a table of addresses to the
 * parser and compares the host, the port and the text written back. The second half drives the
 * announcement through two fakes that hold it at each stage until the test answers: first the
 * token, then the service call, then the relay probe. The service address comes from an
 * environment variable shared by the whole process, so the fixture sets it before each of its
 * tests and removes it afterwards.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "account/service.hpp"
#include "support/compte_factice.hpp"
#include "vpn/adresse_relais.hpp"
#include "vpn/vpn.hpp"

namespace sorvenia {
namespace {

using test::CompteFactice;
using test::RelaisFactice;

TEST(AdresseRelais, HoteEtPortEcritSeulement) {
    struct Cas {
        const char* adresse;
        // None means the address must be refused; `ecrite` is then never compared.
        std::optional<std::pair<std::string, int>> lue;
        const char* ecrite;
    };
    // The accepted rows cover both ends of the port range, 0 and 65535, while 65536 and -1 are
    // refused. A path and query are dropped, and IPv6 brackets leave the host ("::1") but return
    // in the written form ("[::1]:3129").
    const Cas cas[] = {
        {"https://relais.sorvenia.app:3129", {{"relais.sorvenia.app", 3129}}, "relais.sorvenia.app:3129"},
        {"https://127.0.0.1:0", {{"127.0.0.1", 0}}, "127.0.0.1:0"},
        {"https://h.localhost:65535/chemin?q", {{"h.localhost", 65535}}, "h.localhost:65535"},
        {"https://[::1]:3129", {{"::1", 3129}}, "[::1]:3129"},
        {"https://xn--bcher-kva.example:8", {{"xn--bcher-kva.example", 8}}, "xn--bcher-kva.example:8"},
        // A host that, decoded, would say something else once written as "host:port".
        {"https://[fe80::1%25eth0]:3129", std::nullopt, ""},
        {"https://relais.example%2Fchemin:3129", std::nullopt, ""},
        {"https://autre.example%40relais.example:3129", std::nullopt, ""},
        {"https://relais%20example:3129", std::nullopt, ""},
        {"https://%3aampze\xd0\x9asle:6", std::nullopt, ""},  // an escaped ":" in a name
        {"https://relais%3A3128:3129", std::nullopt, ""},
        {"https://relais.sorvenia.app", std::nullopt, ""},  // the port must be written
        {"https://relais.sorvenia.app:65536", std::nullopt, ""},
        {"https://relais.sorvenia.app:-1", std::nullopt, ""},
        {"https://:3129", std::nullopt, ""},
        {"relais.sorvenia.app:3129", std::nullopt, ""},  // a scheme, not a host
        {"pas une adresse", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.adresse);
        const auto lue = Vpn::lireAdresse(c.adresse);
        // Stops the whole test on a mismatch, which also makes `c.lue` safe to dereference below:
        // past the `continue`, both sides hold a value.
        ASSERT_EQ(lue.has_value(), c.lue.has_value());
        if (!lue) continue;
        EXPECT_EQ(lue->hote, c.lue->first);
        EXPECT_EQ(lue->port, c.lue->second);
        EXPECT_EQ(lue->hoteEtPort(), c.ecrite);
    }
}

class Annonce : public ::testing::Test {
protected:
    // The final 1 replaces a value inherited from the environment, so the tests don't depend on
    // the machine's setting.
    void SetUp() override { ::setenv("SORVENIA_SERVICE", "https://compte.localhost:8443", 1); }
    void TearDown() override { ::unsetenv("SORVENIA_SERVICE"); }

    CompteFactice compte;
    RelaisFactice relais;
};

TEST_F(Annonce, ChaqueReponseDuServiceEtDeLaSonde) {
    const std::string maintenance = "Le VPN est en maintenance pour l'instant. Réessaie un peu plus tard.";
    const std::string muet = "Le serveur du VPN ne répond pas. Réessaie dans un instant.";
    // Names the host of the address set in SetUp, without its port 8443.
    const std::string expire =
        "Ta connexion à SORVENIA a expiré : reconnecte-toi sur compte.localhost pour allumer le VPN.";
    using J = nlohmann::json;
    struct Cas {
        const char* nom;
        int statut;
        // None is an answer without a body, a different case from an empty JSON object.
        std::optional<J> reponse;
        std::optional<bool> sonde;  // none: no probe is expected
        bool ok;
        std::string message;
    };
    // A relay address without a port still goes to the probe, whereas text that is no URL is
    // turned down before it. The service's own error text is shown for a 403 and even for a 200
    // without a relay, but a 401 replaces it with the expiry message.
    const Cas cas[] = {
        {"relay reachable", 200, J{{"relais", "https://relais.localhost:3129"}}, true, true, ""},
        {"relay unreachable", 200, J{{"relais", "https://relais.localhost:3129"}}, false, false, maintenance},
        {"relay without a port", 200, J{{"relais", "https://relais.localhost"}}, false, false, maintenance},
        {"200 without relais", 200, J::object(), std::nullopt, false, muet},
        {"200 without relais, with error", 200, J{{"error", "Quota atteint"}}, std::nullopt, false, "Quota atteint"},
        {"relais not a string", 200, J{{"relais", 3129}}, std::nullopt, false, muet},
        {"relais not a URL", 200, J{{"relais", "relais sans schéma"}}, std::nullopt, false, muet},
        {"200 without a body", 200, std::nullopt, std::nullopt, false, muet},
        {"401, whatever its error", 401, J{{"error", "ignoré"}}, std::nullopt, false, expire},
        {"403 with error", 403, J{{"error", "Abonnement requis pour le VPN."}}, std::nullopt, false,
         "Abonnement requis pour le VPN."},
        {"403 with a non-string error", 403, J{{"error", J{{"code", 1}}}}, std::nullopt, false, muet},
        {"500 without a body", 500, std::nullopt, std::nullopt, false, muet},
        {"no answer", 0, std::nullopt, std::nullopt, false, muet},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Both fakes record calls, so a row that kept the previous one's would fail the counts of
        // exactly one below.
        compte = CompteFactice{};
        relais = RelaisFactice{};
        std::optional<Vpn::Annonce> a;
        Vpn::annoncer(compte, relais, [&](Vpn::Annonce r) { a = std::move(r); });
        ASSERT_TRUE(compte.repondreJeton(std::string("jeton-secret")));
        ASSERT_EQ(compte.appels.size(), 1u);
        const auto& appel = compte.appels[0];
        EXPECT_EQ(appel.methode, "POST");
        EXPECT_EQ(appel.chemin, "/api/vpn");
        EXPECT_TRUE(appel.jeton == "jeton-secret");
        EXPECT_EQ(appel.corps, std::optional<J>(J::object()));
        ASSERT_TRUE(compte.repondre(ReponseCompte{c.statut, c.reponse}));
        // With a probe expected, the service's answer alone must not settle the result; without
        // one, it must.
        if (c.sonde) {
            ASSERT_FALSE(a.has_value()) << "decided before the probe";
            ASSERT_EQ(relais.sondes.size(), 1u);
            EXPECT_EQ(relais.sondes[0], c.reponse->at("relais").get<std::string>());
            ASSERT_TRUE(relais.repondreSonde(*c.sonde));
        } else {
            EXPECT_TRUE(relais.sondes.empty());
        }
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->ok, c.ok);
        EXPECT_EQ(a->message, c.message);
        // The relay address is handed over only on success: an unreachable relay yields a message
        // and no address.
        if (c.ok) {
            EXPECT_EQ(a->relais, c.reponse->at("relais").get<std::string>());
        } else {
            EXPECT_FALSE(a->relais.has_value());
        }
        EXPECT_TRUE(relais.poses.empty()) << "the announcement never touches the proxy";
    }
}

TEST_F(Annonce, SansJetonNiServiceAucunAppel) {
    std::optional<Vpn::Annonce> a;
    Vpn::annoncer(compte, relais, [&](Vpn::Annonce r) { a = std::move(r); });
    ASSERT_TRUE(compte.repondreJeton(std::nullopt));
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->ok);
    EXPECT_EQ(a->message, "Connecte-toi à ton compte SORVENIA (avec « Rester connecté ») pour allumer le VPN.");
    EXPECT_TRUE(compte.appels.empty());

    ::setenv("SORVENIA_SERVICE", "pas une adresse", 1);
    // Emptied so that the first announcement's result can't pass for the second's.
    a.reset();
    Vpn::annoncer(compte, relais, [&](Vpn::Annonce r) { a = std::move(r); });
    // Nothing has been answered since the call, so the refusal must come before `annoncer`
    // returns.
    ASSERT_TRUE(a.has_value());
    EXPECT_FALSE(a->ok);
    EXPECT_EQ(a->message, "Le service SORVENIA n'est pas configuré : le VPN est indisponible.");
    // The one read counted is the first announcement's.
    EXPECT_EQ(compte.lectures, 1) << "no token is read for a service that is not there";
}

}  // namespace
}  // namespace sorvenia
