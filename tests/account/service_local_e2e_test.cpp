// The local stand-in of the online service and its relay, as the browser meets them: real TLS
// with the test CA trusted by the system store of the test namespace only, every path's answer
// for each token and each misbehaviour, the login page keeping the token where the user asked,
// and a web view whose network session goes through the relay.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <webkit/webkit.h>

#include "engine/moteur.hpp"
#include "platform/moteur_webkit.hpp"
#include "support/dossier_temp.hpp"
#include "support/service_local.hpp"
#include "support/webkit_banc.hpp"
#include "update/signature.hpp"

namespace sorvenia {
namespace {

using test::DossierTemp;
using test::RelaisLocal;
using test::ServiceLocal;
using json = nlohmann::json;
using namespace std::chrono_literals;

class ServiceLocalE2e : public test::BancWebkit {
protected:
    ServiceLocalE2e() {
        std::filesystem::create_directories(archives_.chemin());
        DossierTemp::ecrire(archives_ / "navigateur-linux.zip", "ARCHIVE-LINUX");
        DossierTemp::ecrire(archives_ / "navigateur-mac.zip", "ARCHIVE-MAC");
        service_ = std::make_unique<ServiceLocal>(archives_.chemin());
    }

    VueWeb& vue() {
        if (!moteur_) {
            moteur_ = std::make_unique<Moteur>(reglages(), chemins());
            vue_ = moteur_->fabrique().creer();
            montrer(*vue_);
        }
        return *vue_;
    }

    // Loads and gives the text the view shows (the engine's error page when the load failed).
    std::string ouvrir(const std::string& adresse) {
        EXPECT_TRUE(charger(vue(), adresse, 20s)) << adresse;
        return evaluer(vue(), "document.body ? document.body.innerText : ''").value_or("");
    }

    DossierTemp archives_;
    std::unique_ptr<ServiceLocal> service_;
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<VueWeb> vue_;
};

enum class Jeton { Aucun, Bon, Faux };

TEST_F(ServiceLocalE2e, ChaqueCheminRepondSelonLeJetonEtLeMode) {
    struct Cas {
        const char* mode;
        const char* methode;
        const char* chemin;
        Jeton jeton;
        int statut;
        const char* contient;  // a fragment of the body ("" checks nothing)
        std::chrono::seconds delai = 15s;
    };
    const Cas cas[] = {
        {"normal", "GET", "/robots.txt", Jeton::Aucun, 200, "User-agent"},
        {"normal", "GET", "/compte", Jeton::Aucun, 200, "Rester connecté"},
        {"normal", "POST", "/api/vpn", Jeton::Bon, 200, R"({"relais":"https://127.0.0.1:3129"})"},
        {"normal", "POST", "/api/vpn", Jeton::Aucun, 401, ""},
        {"normal", "POST", "/api/vpn", Jeton::Faux, 401, ""},
        {"normal", "GET", "/api/navigateur/profil", Jeton::Bon, 200, R"("date":0)"},
        {"normal", "GET", "/api/navigateur/profil", Jeton::Faux, 401, ""},
        {"normal", "PUT", "/api/navigateur/profil", Jeton::Aucun, 401, ""},
        {"normal", "GET", "/api/inconnu", Jeton::Bon, 404, ""},
        {"normal", "GET", "/telechargement/navigateur-linux.zip", Jeton::Aucun, 200, "ARCHIVE-LINUX"},
        {"normal", "GET", "/telechargement/absente.zip", Jeton::Aucun, 404, ""},
        {"401", "POST", "/api/vpn", Jeton::Bon, 401, ""},
        {"401", "GET", "/robots.txt", Jeton::Aucun, 200, "User-agent"},
        {"403", "POST", "/api/vpn", Jeton::Bon, 403, R"("error":")"},
        {"403", "POST", "/api/vpn", Jeton::Faux, 401, ""},
        {"500", "GET", "/api/navigateur/profil", Jeton::Bon, 500, ""},
        {"rien", "POST", "/api/vpn", Jeton::Bon, 0, ""},
        {"rien", "GET", "/robots.txt", Jeton::Aucun, 0, ""},
        {"lent 300", "POST", "/api/vpn", Jeton::Bon, 200, "relais"},
        {"lent 4000", "POST", "/api/vpn", Jeton::Bon, 0, "", 1s},
        {"sans-port", "POST", "/api/vpn", Jeton::Bon, 200, R"({"relais":"https://127.0.0.1"})"},
        {"sans-port", "POST", "/api/vpn", Jeton::Aucun, 401, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.methode + " " + c.chemin);
        service_->mode(c.mode);
        std::optional<std::string> jeton;
        if (c.jeton == Jeton::Bon) jeton = service_->jeton();
        if (c.jeton == Jeton::Faux) jeton = service_->jeton() + "x";
        const std::string corps = std::string(c.methode) == "GET" ? "" : "{}";
        const test::ReponseService r = service_->appeler(c.methode, c.chemin, jeton, corps, c.delai);
        EXPECT_EQ(r.statut, c.statut);
        EXPECT_NE(r.corps.find(c.contient), std::string::npos) << r.corps;
    }
    // The token shows in neither the request journal nor the service's own output.
    service_->mode("normal");
    const std::string journal = service_->journal();
    EXPECT_NE(journal.find("POST /api/vpn 403"), std::string::npos) << journal;
    EXPECT_EQ(journal.find(service_->jeton()), std::string::npos);
    EXPECT_EQ(DossierTemp::lire(service_->dossier() / "service.log").find(service_->jeton()), std::string::npos);
}

TEST_F(ServiceLocalE2e, LeProfilLePlusRecentResteChezLeService) {
    const auto envoyer = [&](const std::string& corps) {
        return service_->appeler("PUT", "/api/navigateur/profil", service_->jeton(), corps).statut;
    };
    EXPECT_EQ(envoyer(R"({"date":5,"donnees":{"Accent":"#112233"}})"), 200);
    EXPECT_EQ(envoyer(R"({"date":4,"donnees":{"Accent":"#445566"}})"), 409);
    EXPECT_EQ(envoyer(R"({"date":"6","donnees":{}})"), 400);
    EXPECT_EQ(envoyer(R"({"date":6,"donnees":[]})"), 400);
    const json tenu = json::parse(service_->appeler("GET", "/api/navigateur/profil", service_->jeton()).corps);
    EXPECT_EQ(tenu, json::parse(R"({"date":5,"donnees":{"Accent":"#112233"}})"));
    EXPECT_EQ(envoyer(R"({"date":5,"donnees":{"Accent":"#778899"}})"), 200);  // same date: taken

    // A profile set through the control channel comes back byte for byte, malformed or not.
    service_->profil(R"({"date":"hier","donnees":[[[1]]]})");
    EXPECT_EQ(service_->appeler("GET", "/api/navigateur/profil", service_->jeton()).corps,
              R"({"date":"hier","donnees":[[[1]]]})");
}

TEST_F(ServiceLocalE2e, LesManifestesNommentDesArchivesServiesEtConformes) {
    for (const std::string systeme : {"linux", "mac"}) {
        SCOPED_TRACE(systeme);
        const test::ReponseService r =
            service_->appeler("GET", "/telechargement/navigateur-" + systeme + ".json", std::nullopt);
        ASSERT_EQ(r.statut, 200);
        // Signed with the key it printed at start, over the manifest's exact text.
        const json enveloppe = json::parse(r.corps);
        EXPECT_EQ(enveloppe.at("cle"), service_->cle().nom);
        EXPECT_TRUE(MiseAJour::signatureValide(service_->cle(), enveloppe.at("manifeste").get<std::string>(),
                                               enveloppe.at("signature").get<std::string>()));
        const json m = json::parse(enveloppe.at("manifeste").get<std::string>());
        EXPECT_EQ(m.at("systeme"), systeme);
        const std::string url = m.at("url");
        ASSERT_EQ(url.rfind(service_->adresse("/telechargement/"), 0), 0u) << url;
        const test::ReponseService archive =
            service_->appeler("GET", url.substr(service_->base().size()), std::nullopt);
        ASSERT_EQ(archive.statut, 200);
        gchar* empreinte = g_compute_checksum_for_string(G_CHECKSUM_SHA256, archive.corps.data(),
                                                         static_cast<gssize>(archive.corps.size()));
        EXPECT_EQ(m.at("sha256"), empreinte);
        EXPECT_EQ(m.at("taille"), archive.corps.size());
        g_free(empreinte);
    }
    // Tests lay their own values over the manifest (a wrong digest, an outside address).
    service_->manifeste(R"({"sha256":"00","version":"1.2.3"})");
    const json m = json::parse(json::parse(service_->appeler("GET", "/telechargement/navigateur-mac.json", std::nullopt).corps)
                                   .at("manifeste")
                                   .get<std::string>());
    EXPECT_EQ(m.at("sha256"), "00");
    EXPECT_EQ(m.at("version"), "1.2.3");
    // Only plain file names of the archive folder are served.
    DossierTemp::ecrire(archives_ / ".cache", "CACHE");
    for (const char* chemin : {"/telechargement/.cache", "/telechargement/%2e%2e/%2e%2e/etc/passwd",
                               "/telechargement/../../etc/passwd"})
        EXPECT_NE(service_->appeler("GET", chemin, std::nullopt).statut, 200) << chemin;
}

// Trusting the test CA is what the isolated namespace adds; a server signed by another CA
// still fails, so certificate checks are on.
TEST_F(ServiceLocalE2e, UneVueReelleFaitConfianceAuCaDeTestEtAAucunAutre) {
    ASSERT_NE(std::getenv("SORVENIA_TEST_CA"), nullptr) << "run through scripts/isole.sh";
    EXPECT_NE(ouvrir(service_->adresse("/robots.txt")).find("User-agent"), std::string::npos);

    const std::string ca = std::getenv("SORVENIA_TEST_CA");
    unsetenv("SORVENIA_TEST_CA");
    auto etranger = std::make_unique<ServiceLocal>();  // signed by a CA of its own
    setenv("SORVENIA_TEST_CA", ca.c_str(), 1);
    EXPECT_EQ(ouvrir(etranger->adresse("/robots.txt")).find("User-agent"), std::string::npos);
    EXPECT_EQ(etranger->journal().find("GET /robots.txt"), std::string::npos);
}

TEST_F(ServiceLocalE2e, LaPageDeConnexionRangeLeJetonLaOuLeVeutLUtilisateur) {
    struct Cas {
        bool rester;
        const char* garde;   // the storage that must hold the token
        const char* vide;    // the one that must not
    };
    for (const Cas c : {Cas{true, "localStorage", "sessionStorage"}, Cas{false, "sessionStorage", "localStorage"}}) {
        SCOPED_TRACE(c.garde);
        ASSERT_NE(ouvrir(service_->adresse("/compte")).find("Rester connecté"), std::string::npos);
        evaluer(vue(), std::string("document.getElementById('identifiant').value = 'ana';"
                                   "document.getElementById('motDePasse').value = 'secret';"
                                   "document.getElementById('rester').checked = ") +
                           (c.rester ? "true" : "false") +
                           ";document.getElementById('connecter').click(); true");
        ASSERT_TRUE(attendre([&] { return evaluer(vue(), "document.getElementById('etat').textContent") ==
                                          "\"Connecté.\""; }, 15s));
        const auto garde = evaluer(vue(), std::string(c.garde) + ".getItem('sorvenia.token')");
        ASSERT_TRUE(garde && garde->size() > 20) << "no token kept";
        // Compared without printing: a failure must not show the token.
        EXPECT_TRUE(evaluer(vue(), std::string(c.vide) + ".getItem('sorvenia.token')") == "null") << c.vide;
        // What the page kept is a token the API accepts.
        const std::string jeton = json::parse(*garde).get<std::string>();
        EXPECT_EQ(service_->appeler("POST", "/api/vpn", jeton, "{}").statut, 200);
    }
}

TEST_F(ServiceLocalE2e, UneSessionAvecLeRelaisPourProxyPasseParLuiEtNeFuitPasSansLui) {
    RelaisLocal relais;
    serveur_.page("/page.html", "text/html", "<title>Par le relais</title>contenu");
    vue();
    WebKitNetworkProxySettings* reglage = webkit_network_proxy_settings_new(relais.adresse().c_str(), nullptr);
    webkit_network_session_set_proxy_settings(MoteurWebkit::de(moteur_->plateforme()).session(), WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
                                              reglage);
    webkit_network_proxy_settings_free(reglage);

    EXPECT_NE(ouvrir(serveur_.adresse("/page.html")).find("contenu"), std::string::npos);
    const std::string cible = "127.0.0.1:" + std::to_string(serveur_.port());
    EXPECT_NE(relais.journal().find("CONNECT " + cible), std::string::npos) << relais.journal();

    // The relay down: the page fails, nothing reaches the server directly.
    relais.arreter();
    const std::size_t avant = serveur_.requetes().size();
    EXPECT_EQ(ouvrir(serveur_.adresse("/page.html?encore")).find("contenu"), std::string::npos);
    EXPECT_EQ(serveur_.requetes().size(), avant);
}

}  // namespace
}  // namespace sorvenia
