// The account features as a user meets them in real windows: the VPN button before and after
// logging in on the service's own page, page traffic through the real TLS relay while it is on
// (and not after), and two profiles — two machines on one account — kept in step through the
// service. Pages are served at 127.0.0.1 and the service at "localhost", so the relay's
// exception for the service's domain can tell them apart.

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "account/synchronisation.hpp"
#include "platform/compte_webkit.hpp"
#include "platform/horloge_glib.hpp"
#include "platform/moteur_webkit.hpp"
#include "platform/relais_webkit.hpp"
#include "support/banc_fenetres.hpp"
#include "vpn/connexion_vpn.hpp"
#include "support/service_local.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {
namespace {

using json = nlohmann::json;
using test::DossierTemp;
using test::RelaisLocal;
using test::ServiceLocal;
using namespace std::chrono_literals;

class CompteFenetreE2e : public test::BancFenetres {
protected:
    CompteFenetreE2e() {
        ::setenv("SORVENIA_SERVICE", service("").c_str(), 1);
        moteur();
        serveur_.page("/page.html", "text/html", "<title>Page</title>contenu de la page");
    }
    ~CompteFenetreE2e() override {
        // The windows go while the account, the relay, the VPN and the synchronisation they use
        // are still here.
        fenetres_.detruireToutes();
        relaisWebkit_.poser(std::nullopt);
        laisserTourner(100ms);
        ::unsetenv("SORVENIA_SERVICE");
    }

    std::string service(const std::string& chemin) const {
        return "https://localhost:" + std::to_string(service_.port()) + chemin;
    }

    // A window on `adresse` with the real account and relay, on `profil`'s settings, which
    // `synchro` keeps in step with the account.
    Fenetre& fenetre(const std::string& adresse, Reglages& profil, Synchronisation& synchro) {
        Services s = services(profil, &synchro, &vpn_);
        s.compte = &compte_;
        auto& f = BancFenetres::ouvrir({adresse}, s);
        EXPECT_TRUE(attendre([&] { return onglet(f).vue && !onglet(f).charge; }, 30s)) << adresse;
        return f;
    }
    static Onglet& onglet(Fenetre& f) { return *f.onglets().actif(); }

    // Logs in on the account page shown in `f`'s active tab, « Rester connecté » ticked.
    void connecter(Fenetre& f) {
        VueWeb& vue = *onglet(f).vue;
        ASSERT_TRUE(evaluer(vue, "document.getElementById('identifiant').value = 'ana';"
                                 "document.getElementById('motDePasse').value = 'secret';"
                                 "document.getElementById('rester').checked = true;"
                                 "document.getElementById('connecter').click(); true") == "true");
        ASSERT_TRUE(attendre([&] {
            return evaluer(vue, "document.getElementById('etat').textContent") == "\"Connecté.\"";
        }));
    }

    // Loads in `f`'s tab and gives the text shown (the engine's error page when it failed).
    std::string ouvrir(Fenetre& f, const std::string& adresse) {
        EXPECT_TRUE(charger(*onglet(f).vue, adresse, 30s)) << adresse;
        return evaluer(*onglet(f).vue, "document.body ? document.body.innerText : ''").value_or("");
    }

    static void cliquerVpn(Fenetre& f) { g_signal_emit_by_name(f.bouton("vpn")->gobj(), "clicked"); }

    RelaisLocal relais_;
    ServiceLocal service_{{}, relais_.adresse()};
    CompteWebkit compte_{[this]() -> FabriqueVues& { return moteur().fabrique(); }};
    Synchronisation synchro_{horlogeSysteme(), &compte_, reglages()};
    RelaisWebkit relaisWebkit_{[this] { return MoteurWebkit::de(moteur().plateforme()).session(); }};
    ConnexionVpn vpn_{reglages(), horlogeSysteme(), &compte_, &relaisWebkit_};
};

TEST_F(CompteFenetreE2e, LeVpnDemandeLaConnexionPuisFaitPasserLesPagesParLeRelais) {
    Fenetre& f = fenetre(service("/compte"), reglages(), synchro_);

    // Not logged in: the window says how, and nothing is proxied.
    cliquerVpn(f);
    ASSERT_TRUE(attendre([&] { return f.bulle().etat().action() == "Me connecter"; }, 30s));
    EXPECT_EQ(f.bulle().etat().texte(),
              "Connecte-toi à ton compte SORVENIA (avec « Rester connecté ») pour allumer le VPN.");
    EXPECT_EQ(texte(vpn_.etat()), "eteint");
    EXPECT_FALSE(reglages().b("Vpn"));

    connecter(f);
    cliquerVpn(f);
    EXPECT_EQ(texte(vpn_.etat()), "connexion");
    ASSERT_TRUE(attendre([&] { return std::string_view(texte(vpn_.etat())) == "actif"; }, 30s)) << f.bulle().etat().texte();
    EXPECT_EQ(f.bulle().etat().texte(), "VPN actif : les sites te voient en Allemagne, par le serveur SORVENIA.");
    EXPECT_TRUE(reglages().b("Vpn"));
    EXPECT_EQ(reglages().s("VpnRelais"), relais_.adresse());
    EXPECT_NE(service_.journal().find("POST /api/vpn 200"), std::string::npos) << service_.journal();

    // A page goes through the relay; the service's own pages do not.
    const std::string tunnel = "CONNECT 127.0.0.1:" + std::to_string(serveur_.port());
    EXPECT_NE(ouvrir(f, serveur_.adresse("/page.html")).find("contenu de la page"), std::string::npos);
    EXPECT_EQ(relais_.fois(tunnel), 1u) << relais_.journal();
    EXPECT_NE(ouvrir(f, service("/compte")).find("Rester connecté"), std::string::npos);
    EXPECT_EQ(relais_.journal().find("CONNECT localhost"), std::string::npos) << relais_.journal();

    // Off: the page loads directly again.
    cliquerVpn(f);
    EXPECT_EQ(texte(vpn_.etat()), "eteint");
    EXPECT_EQ(f.bulle().etat().texte(), "VPN éteint : tu navigues avec ta propre connexion.");
    EXPECT_NE(ouvrir(f, serveur_.adresse("/page.html?direct")).find("contenu de la page"), std::string::npos);
    EXPECT_EQ(relais_.fois(tunnel), 1u) << relais_.journal();
    EXPECT_FALSE(reglages().b("Vpn"));

    // The token stays where the service's page put it: in none of our files.
    const std::string jeton = service_.jeton();
    reglages().enregistrer();
    f.onglets().sauverSession();
    int lus = 0;
    for (const auto& entree : std::filesystem::directory_iterator(application())) {
        if (!entree.is_regular_file()) continue;  // the engine's own stores live in sub-folders
        ++lus;
        EXPECT_TRUE(DossierTemp::lire(entree.path()).find(jeton) == std::string::npos) << entree.path();
    }
    EXPECT_GT(lus, 0);
}

TEST_F(CompteFenetreE2e, DeuxPostesGardentLeMemeProfilParLeService) {
    // Two machines on one account: each its own settings, the same logged-in engine.
    DossierTemp autre;
    Reglages posteB(autre / "parametres.json");
    Synchronisation synchroB(horlogeSysteme(), &compte_, posteB);
    synchroB.change.connect([this](Synchronisation::Changement c) {
        if (c.accent) moteur_->majScripts();
    });
    synchro_.demarrer();
    Fenetre& a = fenetre(service("/compte"), reglages(), synchro_);
    connecter(a);

    // A change on the first machine reaches the service within a push deadline and a tick.
    services(reglages(), &synchro_, &vpn_).commandes->changer(a, "Accent", "#22c28a");
    ASSERT_TRUE(attendre([&] {
        const json p = json::parse(service_.profil(), nullptr, false);
        return p.is_object() && p.value("donnees", json::object()).value("Accent", "") == "#22c28a";
    }, 30s)) << service_.profil();
    const json pousse = json::parse(service_.profil());
    EXPECT_EQ(pousse["date"].get<std::int64_t>(), reglages().n("SynchroDate"));

    // The second machine, older, takes it at its first pull; its status line says so.
    synchroB.demarrer();
    Fenetre& b = fenetre(Fenetre::pageParametres, posteB, synchroB);
    ASSERT_TRUE(attendre([&] { return posteB.s("Accent") == std::optional<std::string>("#22c28a"); }, 30s));
    EXPECT_EQ(posteB.n("SynchroDate"), reglages().n("SynchroDate"));
    EXPECT_EQ(synchroB.etat().rfind("Synchronisé à ", 0), 0u) << synchroB.etat();

    // Its own later change wins over the first machine's at the next pull (started here by
    // turning synchronisation on again from the settings page).
    services(posteB, &synchroB, &vpn_).commandes->changer(b, "Moteur", "duckduckgo");
    ASSERT_TRUE(attendre([&] {
        const json p = json::parse(service_.profil(), nullptr, false);
        return p.is_object() && p.value("donnees", json::object()).value("Moteur", "") == "duckduckgo";
    }, 30s)) << service_.profil();
    services(reglages(), &synchro_, &vpn_).commandes->changer(a, "Synchro", true);
    ASSERT_TRUE(attendre([&] { return reglages().s("Moteur") == std::optional<std::string>("duckduckgo"); }, 30s));
    EXPECT_EQ(reglages().s("Accent"), std::optional<std::string>("#22c28a"));  // nothing lost on the way
    EXPECT_EQ(reglages().n("SynchroDate"), posteB.n("SynchroDate"));
}

}  // namespace
}  // namespace sorvenia
