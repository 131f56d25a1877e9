// The account on the real engine against the local stand-in over real TLS: the hidden view
// finds the token the service's login page kept, and only where the Part's storage rules put
// it; every reading and every call ends exactly once, within its delay; the API calls carry
// what the service checks. No test prints a token, and none reaches a log.

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/moteur.hpp"
#include "platform/moteur_webkit.hpp"
#include "platform/compte_webkit.hpp"
#include "support/dossier_temp.hpp"
#include "support/processus_web.hpp"
#include "support/service_local.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

using test::DossierTemp;
using test::ServiceLocal;
using json = nlohmann::json;
using namespace std::chrono_literals;

template <typename T>
using Issues = std::shared_ptr<std::vector<T>>;

class CompteE2e : public test::BancWebkit {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("SORVENIA_TEST_CA"), nullptr) << "run through scripts/isole.sh";
        service_ = std::make_unique<ServiceLocal>();
        setenv("SORVENIA_SERVICE", service_->base().c_str(), 1);
        testing::internal::CaptureStderr();
        capture_ = true;
    }

    void TearDown() override {
        unsetenv("SORVENIA_SERVICE");
        if (!capture_) return;
        const std::string erreurs = testing::internal::GetCapturedStderr();
        std::vector<std::string> jetons = jetonsVus_;
        jetons.push_back(service_->jeton());
        const std::string journaux =
            service_->journal() + service_->entetes() + DossierTemp::lire(service_->dossier() / "service.log");
        bool fuite = false;
        for (const std::string& j : jetons) {
            // Compared without printing: a failure must not show the token either.
            EXPECT_TRUE(erreurs.find(j) == std::string::npos) << "a token reached standard error";
            EXPECT_TRUE(journaux.find(j) == std::string::npos) << "a token reached the service's logs";
            fuite |= erreurs.find(j) != std::string::npos;
        }
        if (!fuite) std::fputs(erreurs.c_str(), stderr);
    }

    Moteur& moteur() {
        if (!moteur_) moteur_ = std::make_unique<Moteur>(reglages(), chemins());
        return *moteur_;
    }

    std::unique_ptr<CompteWebkit> compte(std::chrono::milliseconds delaiJeton = 20s,
                                         std::chrono::milliseconds delaiAppel = 15s) {
        return std::make_unique<CompteWebkit>([this]() -> FabriqueVues& { return moteur().fabrique(); },
                                              delaiJeton, delaiAppel,
                                              [this] { return MoteurWebkit::de(moteur().plateforme()).session(); });
    }

    // The user's tab, on the service's account page.
    VueWeb& page() {
        if (!page_) {
            page_ = moteur().fabrique().creer();
            montrer(*page_);
            EXPECT_TRUE(charger(*page_, service_->adresse("/compte"), 20s));
        }
        return *page_;
    }

    void viderStockage() {
        EXPECT_TRUE(evaluer(page(), "localStorage.clear(); sessionStorage.clear(); true") == "true");
    }

    // Logs in on the account page as a user would; the token the page kept (never printed).
    std::string connecter(bool rester) {
        EXPECT_TRUE(charger(page(), service_->adresse("/compte"), 20s));
        evaluer(page(), std::string("document.getElementById('identifiant').value = 'ana';"
                                    "document.getElementById('motDePasse').value = 'secret';"
                                    "document.getElementById('rester').checked = ") +
                            (rester ? "true" : "false") + ";document.getElementById('connecter').click(); true");
        EXPECT_TRUE(attendre([&] { return evaluer(page(), "document.getElementById('etat').textContent") ==
                                          "\"Connecté.\""; }, 15s));
        const auto garde = evaluer(page(), std::string(rester ? "localStorage" : "sessionStorage") +
                                               ".getItem('sorvenia.token')");
        const json valeur = json::parse(garde.value_or("null"), nullptr, false);
        const std::string jeton = valeur.is_string() ? valeur.get<std::string>() : "";
        EXPECT_FALSE(jeton.empty()) << "the login page kept no token";
        jetonsVus_.push_back(jeton);
        return jeton;
    }

    static Issues<std::optional<std::string>> lire(Compte& c) {
        auto issues = std::make_shared<std::vector<std::optional<std::string>>>();
        c.jeton([issues](std::optional<std::string> j) { issues->push_back(std::move(j)); });
        return issues;
    }

    static Issues<ReponseCompte> appeler(Compte& c, const std::string& methode, const std::string& chemin,
                                         const std::string& jeton, std::optional<json> corps = std::nullopt) {
        auto issues = std::make_shared<std::vector<ReponseCompte>>();
        c.appeler(methode, chemin, jeton, std::move(corps),
                  [issues](ReponseCompte r) { issues->push_back(std::move(r)); });
        return issues;
    }

    template <typename T>
    static bool attendreIssue(const Issues<T>& issues, std::chrono::milliseconds delai = 25s) {
        return attendre([&] { return !issues->empty(); }, delai);
    }

    std::unique_ptr<ServiceLocal> service_;
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<VueWeb> page_;
    std::vector<std::string> jetonsVus_;
    bool capture_ = false;
};

TEST_F(CompteE2e, LeJetonNeSeTrouveQueDansLeStockageLocalDeLOrigine) {
    auto c = compte();
    struct Cas {
        const char* nom;
        bool rester;       // logged in with « Rester connecté »
        bool connecte;     // logged in at all
        const char* apres; // script run afterwards in the user's tab ("" for none)
        bool trouve;
    };
    const Cas cas[] = {
        {"stockage local", true, true, "", true},
        {"stockage de session d'un autre onglet", false, true, "", false},
        {"chaîne vide", false, false, "localStorage.setItem('sorvenia.token', ''); true", false},
        {"aucun", false, false, "", false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        viderStockage();
        std::string garde;
        if (k.connecte) garde = connecter(k.rester);
        if (*k.apres) evaluer(page(), k.apres);
        const auto issues = lire(*c);
        ASSERT_TRUE(attendreIssue(issues));
        laisserTourner(300ms);
        ASSERT_EQ(issues->size(), 1u);
        ASSERT_EQ(issues->front().has_value(), k.trouve);
        if (k.trouve) {
            EXPECT_TRUE(*issues->front() == garde) << "not the token the page kept";
        }
    }
    // Every hidden view goes once its reading ended.
    EXPECT_TRUE(attendre([&] { return c->vuesTenues() == 0; }, 5s));
}

// A profile where the service's site never stored anything: no token, found without a
// hidden view, so without a web process and without a request to the service.
TEST_F(CompteE2e, SansStockageDuServiceRienEtAucuneVue) {
    auto c = compte();
    const auto issues = lire(*c);
    EXPECT_EQ(c->vuesTenues(), 0u);
    ASSERT_TRUE(attendreIssue(issues));
    EXPECT_FALSE(issues->front().has_value());
    EXPECT_EQ(c->vuesTenues(), 0u);
    EXPECT_EQ(service_->journal().find("GET /robots.txt"), std::string::npos);
    // Once the site has stored something, readings go through the view again.
    const std::string garde = connecter(true);
    const auto apres = lire(*c);
    ASSERT_TRUE(attendreIssue(apres));
    ASSERT_TRUE(apres->front().has_value());
    EXPECT_TRUE(*apres->front() == garde) << "not the token the page kept";
}

TEST_F(CompteE2e, UneLectureSansReponseFinitParRienEtUneSeuleFois) {
    connecter(true);
    struct Cas {
        const char* mode;
        std::chrono::milliseconds delai;  // the reading's
        std::chrono::milliseconds apres;  // time left for a late answer to arrive
    };
    // A failed load gives nothing well before the time-out; a slow page is cut by it, and its
    // late token is dropped.
    const Cas cas[] = {{"rien", 60s, 500ms}, {"lent 3000", 1s, 3500ms}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.mode);
        auto c = compte(k.delai);
        service_->mode(k.mode);
        const auto issues = lire(*c);
        ASSERT_TRUE(attendreIssue(issues, 30s));
        EXPECT_FALSE(issues->front().has_value());
        laisserTourner(k.apres);
        EXPECT_EQ(issues->size(), 1u);
        service_->mode("normal");
        EXPECT_NE(service_->journal().find("GET /robots.txt"), std::string::npos);
    }
    // A reading in progress when its owner goes: ended, its completion dropped.
    service_->mode("lent 1500");
    auto c = compte(1s);
    const auto issues = lire(*c);
    laisserTourner(200ms);
    c.reset();
    laisserTourner(2s);
    EXPECT_TRUE(issues->empty());
    service_->mode("normal");
}

// The question about the site's storage goes to the network process: one that does not
// answer ends the reading with nothing within its delay, and its late answer is dropped.
TEST_F(CompteE2e, UnProcessusReseauMuetFinitLaLectureParRien) {
    connecter(true);  // the site keeps storage; the network process runs
    const auto reseau = test::descendants("WebKitNetworkPr");
    ASSERT_EQ(reseau.size(), 1u);
    auto c = compte(1s);
    ASSERT_EQ(::kill(reseau[0], SIGSTOP), 0);
    const auto issues = lire(*c);
    const bool fini = attendreIssue(issues, 10s);
    ::kill(reseau[0], SIGCONT);
    ASSERT_TRUE(fini);
    EXPECT_FALSE(issues->front().has_value());
    EXPECT_EQ(c->vuesTenues(), 0u);
    // The network process answers at last: nothing more comes.
    laisserTourner(1s);
    EXPECT_EQ(issues->size(), 1u);
    EXPECT_EQ(c->vuesTenues(), 0u);
}

TEST_F(CompteE2e, DesLecturesQuiSeChevauchentFinissentChacuneUneFois) {
    const std::string garde = connecter(true);
    auto c = compte();
    const auto premiere = lire(*c);
    const auto seconde = lire(*c);
    // Each holds a view of its own (made once the site is known to keep storage).
    EXPECT_TRUE(attendre([&] { return c->vuesTenues() == 2; }, 10s));
    ASSERT_TRUE(attendre([&] { return !premiere->empty() && !seconde->empty(); }, 25s));
    laisserTourner(300ms);
    for (const auto& issues : {premiere, seconde}) {
        ASSERT_EQ(issues->size(), 1u);
        EXPECT_TRUE(issues->front() == garde) << "not the token the page kept";
    }
    EXPECT_TRUE(attendre([&] { return c->vuesTenues() == 0; }, 5s));
}

TEST_F(CompteE2e, UnAppelRendLeStatutEtLObjetRecu) {
    struct Cas {
        const char* mode;
        const char* methode;
        const char* chemin;
        bool bonJeton;
        const char* profil;  // what the service holds first (null: leave it)
        std::chrono::milliseconds delai;
        int statut;
        const char* champ;   // a field the reply must hold; null: no reply at all
    };
    const Cas cas[] = {
        {"normal", "POST", "/api/vpn", true, nullptr, 15s, 200, "relais"},
        {"normal", "POST", "/api/vpn", false, nullptr, 15s, 401, "error"},
        {"normal", "GET", "/api/navigateur/profil", true, "", 15s, 200, nullptr},
        {"normal", "GET", "/api/navigateur/profil", true, "[1,2]", 15s, 200, nullptr},
        {"401", "POST", "/api/vpn", true, nullptr, 15s, 401, "error"},
        {"403", "POST", "/api/vpn", true, nullptr, 15s, 403, "error"},
        {"500", "GET", "/api/navigateur/profil", true, nullptr, 15s, 500, nullptr},
        {"rien", "POST", "/api/vpn", true, nullptr, 15s, 0, nullptr},
        {"lent 3000", "POST", "/api/vpn", true, nullptr, 1s, 0, nullptr},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(std::string(k.mode) + " " + k.methode + " " + k.chemin);
        if (k.profil) service_->profil(k.profil);
        service_->mode(k.mode);
        auto c = compte(20s, k.delai);
        const std::string jeton = k.bonJeton ? service_->jeton() : service_->jeton() + "x";
        const auto issues =
            appeler(*c, k.methode, k.chemin, jeton, std::string(k.methode) == "GET" ? std::nullopt : std::optional(json::object()));
        ASSERT_TRUE(attendreIssue(issues, 30s));
        laisserTourner(k.delai < 15s ? 3s : 100ms);  // a late answer must not come as a second
        service_->mode("normal");
        ASSERT_EQ(issues->size(), 1u);
        EXPECT_EQ(issues->front().statut, k.statut);
        ASSERT_EQ(issues->front().reponse.has_value(), k.champ != nullptr);
        if (k.champ) {
            EXPECT_TRUE(issues->front().reponse->contains(k.champ)) << issues->front().reponse->dump();
        }
    }
}

TEST_F(CompteE2e, UnCorpsArriveAuServiceAvecSesEntetes) {
    auto c = compte();
    const json profil = {{"date", 5}, {"donnees", {{"Accent", "#112233"}, {"Raccourcis", json::array()}}}};
    const auto envoi = appeler(*c, "PUT", "/api/navigateur/profil", service_->jeton(), profil);
    ASSERT_TRUE(attendreIssue(envoi));
    EXPECT_EQ(envoi->front().statut, 200);
    const auto retour = appeler(*c, "GET", "/api/navigateur/profil", service_->jeton());
    ASSERT_TRUE(attendreIssue(retour));
    EXPECT_EQ(retour->front().statut, 200);
    EXPECT_EQ(retour->front().reponse, profil);
    // A body that cannot be written goes as none, its content type kept: the service finds no profile.
    const auto illisible =
        appeler(*c, "PUT", "/api/navigateur/profil", service_->jeton(), json{{"date", 6}, {"donnees", "\xff"}});
    ASSERT_TRUE(attendreIssue(illisible));
    EXPECT_EQ(illisible->front().statut, 400);

    const std::string entetes = service_->entetes();
    EXPECT_EQ(entetes,
              "PUT /api/navigateur/profil autorisation=oui type=application/json\n"
              "GET /api/navigateur/profil autorisation=oui type=-\n"
              "PUT /api/navigateur/profil autorisation=oui type=application/json\n");
    EXPECT_NE(service_->journal().find("PUT /api/navigateur/profil 400"), std::string::npos);
}

}  // namespace
}  // namespace sorvenia
