// The application's VPN without windows: its states, what each outcome installs, stores and
// tells the one who asked, an answer that comes too late, the renewal on the fake clock,
// start-up with the VPN on, and that once on no failure takes the proxy away. The account, the relay and the clock are fakes; askers stand for
// windows.

#include "vpn/connexion_vpn.hpp"

#include <chrono>
#include <cstdlib>

#include <glib.h>
#include <gtest/gtest.h>

#include "settings/reglages.hpp"
#include "support/compte_factice.hpp"
#include "support/dossier_temp.hpp"
#include "support/horloge_factice.hpp"
#include "vpn/vpn.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::string kRelais = "https://relais.localhost:3129";
const std::string kActif = "VPN actif : les sites te voient en Allemagne, par le serveur SORVENIA.";
const std::string kEteint = "VPN éteint : tu navigues avec ta propre connexion.";
const std::string kCompte = "https://compte.localhost:8443/compte";
const std::string kResteAllume =
    " Tes pages attendent le VPN, sans passer par ta connexion.";

// Stands for a window: what it was told, while it lives.
struct Appelant {
    Vivant vivant;
    std::vector<NoticeVpn> notices;
    DemandeurVpn demandeur() {
        return {vivant.temoin(), [this](const NoticeVpn& n) { notices.push_back(n); }};
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> m;
        for (const auto& n : notices) m.push_back(n.message);
        return m;
    }
};

class ConnexionVpnTest : public AvecDossierTemp {
protected:
    ConnexionVpnTest() {
        ::setenv("SORVENIA_SERVICE", "https://compte.localhost:8443", 1);
        vpn.change.connect([this] { etats.push_back(texte(vpn.etat())); });
    }
    ~ConnexionVpnTest() override {
        laisser();
        ::unsetenv("SORVENIA_SERVICE");
    }

    // The fakes answer automatic requests on later turns of the loop.
    static void laisser() {
        for (int i = 0; i < 50 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    }
    void repondreTout(ReponseCompte reponse, bool joignable = true) {
        compte.jetonAuto.emplace("jeton-secret");
        compte.serveur = [reponse](const CompteFactice::Appel&) { return reponse; };
        relais.sondeAuto = joignable;
    }
    void accepter() { repondreTout({200, json{{"relais", kRelais}}}); }
    // Answers the waiting reading, call and probe by hand.
    void accepterALaMain() {
        ASSERT_TRUE(compte.repondreJeton(std::string("jeton-secret")));
        ASSERT_TRUE(compte.repondre({200, json{{"relais", kRelais}}}));
        ASSERT_TRUE(relais.repondreSonde(true));
    }
    std::size_t annonces() const {
        std::size_t n = 0;
        for (const auto& a : compte.appels) n += a.chemin == "/api/vpn";
        return n;
    }
    std::string etat() const { return texte(vpn.etat()); }
    // What the settings file holds: stored and saved.
    json fichier() const { return json::parse(DossierTemp::lire(dossier() / "parametres.json")); }

    Reglages reglages{dossier() / "parametres.json"};
    HorlogeFactice horloge;
    CompteFactice compte;
    RelaisFactice relais;
    ConnexionVpn vpn{reglages, horloge, &compte, &relais};
    std::vector<std::string> etats;  // every state set, in order
    Appelant a, b;
};

TEST_F(ConnexionVpnTest, AllumeInstalleEnregistrePuisEteint) {
    EXPECT_EQ(etat(), "eteint");
    vpn.basculer(a.demandeur());
    EXPECT_EQ(etat(), "connexion");
    ASSERT_TRUE(compte.repondreJeton(std::string("jeton-secret")));
    ASSERT_TRUE(compte.repondre({200, json{{"relais", kRelais}}}));
    ASSERT_EQ(compte.appels.size(), 1u);
    EXPECT_EQ(compte.appels[0].methode, "POST");
    EXPECT_EQ(compte.appels[0].jeton, "jeton-secret");
    EXPECT_TRUE(relais.poses.empty()) << "nothing installed before the probe answers";
    ASSERT_TRUE(relais.repondreSonde(true));

    EXPECT_EQ(etat(), "actif");
    EXPECT_EQ(relais.proxy(), kRelais);
    EXPECT_EQ(fichier().value("Vpn", false), true);
    EXPECT_EQ(fichier().value("VpnRelais", ""), kRelais);
    ASSERT_EQ(a.notices.size(), 1u);
    EXPECT_EQ(a.notices[0].message, kActif);
    EXPECT_EQ(a.notices[0].action, "");

    vpn.basculer(a.demandeur());
    EXPECT_EQ(etat(), "eteint");
    EXPECT_EQ(relais.poses.back(), std::nullopt);
    EXPECT_EQ(fichier().value("Vpn", true), false);
    EXPECT_EQ(a.messages(), (std::vector<std::string>{kActif, kEteint}));
    EXPECT_EQ(etats, (std::vector<std::string>{"connexion", "actif", "eteint"}));
}

TEST_F(ConnexionVpnTest, ChaqueEchecDitSonMessageEtOffreDeSeConnecterSansJamaisOuvrirLeProxy) {
    const std::string muet = "Le serveur du VPN ne répond pas. Réessaie dans un instant.";
    struct Cas {
        const char* nom;
        std::optional<std::string> jeton;
        int statut;
        const char* corps;  // JSON text; none: no body
        bool joignable;
        std::string message;
    };
    const Cas cas[] = {
        {"no token", std::nullopt, 0, nullptr, true,
         "Connecte-toi à ton compte SORVENIA (avec « Rester connecté ») pour allumer le VPN."},
        {"401", "j", 401, nullptr, true,
         "Ta connexion à SORVENIA a expiré : reconnecte-toi sur compte.localhost pour allumer le VPN."},
        {"403 with error", "j", 403, R"({"error":"Abonnement requis."})", true, "Abonnement requis."},
        {"500", "j", 500, "{}", true, muet},
        {"no answer", "j", 0, nullptr, true, muet},
        {"200 without relais", "j", 200, R"({"autre":1})", true, muet},
        {"relay down", "j", 200, nullptr, false,
         "Le VPN est en maintenance pour l'instant. Réessaie un peu plus tard."},
    };
    // Turned on from off, a failure leaves everything as it was. Meant on (at start-up, a new
    // window, a renewal), the relay stays the proxy and the setting stays on.
    for (const bool voulu : {false, true})
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + (voulu ? ", meant on" : ", turned on"));
        vpn.eteindre(b.demandeur());
        relais.poses.clear();
        b.notices.clear();
        reglages.poser("Vpn", voulu);
        reglages.poser("VpnRelais", kRelais);
        reglages.enregistrer();
        if (voulu) vpn.reprendre();
        a.notices.clear();
        compte.jetonAuto.emplace(c.jeton);
        ReponseCompte reponse{c.statut, std::nullopt};
        if (c.corps) reponse.reponse = json::parse(c.corps);
        if (!c.joignable) reponse.reponse = json{{"relais", kRelais}};  // named, then found down
        compte.serveur = [reponse](const CompteFactice::Appel&) { return reponse; };
        relais.sondeAuto = c.joignable;
        voulu ? vpn.ouvertureFenetre(a.demandeur()) : vpn.basculer(a.demandeur());
        laisser();

        if (voulu) {
            EXPECT_EQ(etat(), "injoignable");
            EXPECT_EQ(relais.poses, (std::vector<std::optional<std::string>>{kRelais}));
            EXPECT_EQ(fichier().value("Vpn", false), true);
        } else {
            EXPECT_EQ(etat(), "eteint");
            EXPECT_TRUE(relais.poses.empty()) << "nothing was installed";
            EXPECT_EQ(fichier().value("Vpn", true), false);
        }
        ASSERT_EQ(a.notices.size(), 1u);
        EXPECT_EQ(a.notices[0].message, c.message + (voulu ? kResteAllume : ""));
        EXPECT_EQ(a.notices[0].action, "Me connecter");
        EXPECT_EQ(a.notices[0].adresse, kCompte);
        EXPECT_TRUE(b.notices.empty());
    }
}

TEST_F(ConnexionVpnTest, SansCompteNiRelaisLeVpnEstIndisponible) {
    ConnexionVpn seul{reglages, horloge, nullptr, nullptr};
    seul.allumer(a.demandeur());
    EXPECT_EQ(seul.etat(), EtatVpn::eteint);
    ASSERT_EQ(a.notices.size(), 1u);
    EXPECT_EQ(a.notices[0].message, Vpn::messageIndisponible);
    EXPECT_EQ(a.notices[0].action, "Me connecter");
    EXPECT_FALSE(reglages.b("Vpn"));
}

TEST_F(ConnexionVpnTest, EteintPendantLaConnexionLaReponseTardiveNeRallumePas) {
    vpn.basculer(a.demandeur());
    EXPECT_EQ(etat(), "connexion");
    vpn.basculer(a.demandeur());
    EXPECT_EQ(etat(), "eteint");
    accepterALaMain();
    EXPECT_EQ(etat(), "eteint");
    EXPECT_EQ(relais.proxy(), std::nullopt);
    EXPECT_FALSE(reglages.b("Vpn"));
    EXPECT_EQ(a.messages(), (std::vector<std::string>{kEteint}));
}

// One proxy, one question: whoever asks while it is on its way is told the same answer.
TEST_F(ConnexionVpnTest, DeuxDemandesUneSeuleAnnonceEtChacunApprendLIssue) {
    vpn.allumer(a.demandeur());
    vpn.allumer(b.demandeur());
    EXPECT_EQ(compte.lectures, 1);
    accepterALaMain();
    EXPECT_EQ(etat(), "actif");
    EXPECT_EQ(a.messages(), (std::vector<std::string>{kActif}));
    EXPECT_EQ(b.messages(), (std::vector<std::string>{kActif}));
    EXPECT_EQ(annonces(), 1u);
}

// An answer that nobody who asked still waits for speaks for nobody: the state is again what
// it was, nothing installed or stored.
TEST_F(ConnexionVpnTest, UneReponsePourUnDemandeurPartiNeToucheARien) {
    {
        Appelant partie;
        vpn.allumer(partie.demandeur());
        EXPECT_EQ(etat(), "connexion");
    }
    vpn.oublierPartis();
    EXPECT_EQ(etat(), "eteint");
    accepterALaMain();
    EXPECT_EQ(etat(), "eteint");
    EXPECT_TRUE(relais.poses.empty());
    EXPECT_FALSE(reglages.b("Vpn"));

    // On, then a new window asks again and goes before the answer: still on, still renewed.
    accepter();
    vpn.allumer(a.demandeur());
    laisser();
    ASSERT_EQ(etat(), "actif");
    {
        Appelant partie;
        vpn.allumer(partie.demandeur());
    }
    vpn.oublierPartis();
    EXPECT_EQ(etat(), "actif");
    EXPECT_EQ(relais.proxy(), kRelais);
    const auto avant = annonces();
    horloge.avancer(600s);
    laisser();
    EXPECT_EQ(annonces(), avant + 2) << "the dropped announcement, then the renewal";
    EXPECT_EQ(a.messages(), (std::vector<std::string>{kActif, kActif}));

    // Another asker still waits: the announcement goes on.
    compte.jetonAuto.reset();
    compte.serveur = nullptr;
    relais.sondeAuto.reset();
    vpn.eteindre(a.demandeur());
    vpn.allumer(b.demandeur());
    {
        Appelant partie;
        vpn.allumer(partie.demandeur());
    }
    vpn.oublierPartis();
    EXPECT_EQ(etat(), "connexion");
    accepterALaMain();
    EXPECT_EQ(etat(), "actif");
    EXPECT_EQ(b.messages().back(), kActif);
}

TEST_F(ConnexionVpnTest, RenouvelleToutesLesDixMinutesSeulementActifEtUneSeuleChaine) {
    accepter();
    vpn.basculer(a.demandeur());
    laisser();
    ASSERT_EQ(annonces(), 1u);

    horloge.avancer(599s);
    laisser();
    EXPECT_EQ(annonces(), 1u);
    horloge.avancer(1s);
    EXPECT_EQ(etat(), "connexion") << "the renewal runs the whole sequence";
    laisser();
    EXPECT_EQ(annonces(), 2u);
    EXPECT_EQ(etat(), "actif");
    EXPECT_EQ(a.messages(), (std::vector<std::string>{kActif, kActif}));

    // Off and on again within the period: the earlier chain is gone.
    horloge.avancer(100s);
    vpn.basculer(a.demandeur());
    vpn.basculer(a.demandeur());
    laisser();
    ASSERT_EQ(annonces(), 3u);
    horloge.avancer(500s);  // the first chain's time
    laisser();
    EXPECT_EQ(annonces(), 3u);
    horloge.avancer(100s);  // the second's
    laisser();
    EXPECT_EQ(annonces(), 4u);

    // Off: no renewal at all.
    vpn.basculer(a.demandeur());
    horloge.avancer(1800s);
    laisser();
    EXPECT_EQ(annonces(), 4u);
    EXPECT_EQ(etat(), "eteint");
    EXPECT_EQ(horloge.enAttente(), 0u);
}

// The proxy is everyone's: the renewal goes on after the window that turned it on has gone.
// A renewal that fails keeps it for all, tries again sooner and sooner less often, says so
// once, and a success brings the ten minutes back.
TEST_F(ConnexionVpnTest, LeRenouvellementSurvitASaFenetreEtSonEchecGardeLeRelais) {
    accepter();
    {
        Appelant partie;
        vpn.allumer(partie.demandeur());
        laisser();
    }
    ASSERT_EQ(etat(), "actif");
    horloge.avancer(600s);
    vpn.oublierPartis();  // another window closing meanwhile
    laisser();
    EXPECT_EQ(annonces(), 2u);
    EXPECT_EQ(etat(), "actif");
    vpn.ouvertureFenetre(a.demandeur());  // its notices are the renewal's now
    laisser();

    a.notices.clear();
    const auto poses = relais.poses.size();
    repondreTout({500, std::nullopt});
    horloge.avancer(600s);
    laisser();
    EXPECT_EQ(etat(), "injoignable");
    EXPECT_EQ(relais.proxy(), kRelais);
    EXPECT_TRUE(reglages.b("Vpn"));
    EXPECT_EQ(fichier().value("Vpn", false), true);
    ASSERT_EQ(a.notices.size(), 1u);
    EXPECT_EQ(a.notices[0].message, "Le serveur du VPN ne répond pas. Réessaie dans un instant." + kResteAllume);

    // 15 s, 30 s, 60 s, ... up to 10 minutes between tries; quiet after the first notice.
    for (const auto delai : {15s, 30s, 60s, 120s, 240s, 480s, 600s, 600s}) {
        SCOPED_TRACE(delai.count());
        const auto avant = annonces();
        horloge.avancer(delai - 1s);
        laisser();
        EXPECT_EQ(annonces(), avant);
        horloge.avancer(1s);
        laisser();
        EXPECT_EQ(annonces(), avant + 1);
        EXPECT_EQ(etat(), "injoignable");
        EXPECT_EQ(relais.proxy(), kRelais);
    }
    EXPECT_EQ(a.notices.size(), 1u);
    EXPECT_EQ(relais.poses.size(), poses) << "never removed, never posed again";

    // The relay comes back: on again, renewed every 10 minutes.
    accepter();
    horloge.avancer(600s);
    laisser();
    EXPECT_EQ(etat(), "actif");
    EXPECT_EQ(a.messages().back(), kActif);
    const auto avant = annonces();
    horloge.avancer(599s);
    laisser();
    EXPECT_EQ(annonces(), avant);

    // Failing again starts again at 15 s; only the user turns it off.
    repondreTout({0, std::nullopt});
    horloge.avancer(1s);
    laisser();
    EXPECT_EQ(etat(), "injoignable");
    horloge.avancer(15s);
    laisser();
    EXPECT_EQ(annonces(), avant + 2);
    vpn.basculer(a.demandeur());
    EXPECT_EQ(etat(), "eteint");
    EXPECT_EQ(relais.proxy(), std::nullopt);
    EXPECT_FALSE(reglages.b("Vpn"));
    EXPECT_EQ(horloge.enAttente(), 0u);
}

// A window that goes while the relay is out of reach does not end the tries.
TEST_F(ConnexionVpnTest, InjoignableUneFenetreQuiPartNArretePasLesEssais) {
    reglages.poser("Vpn", true);
    reglages.poser("VpnRelais", kRelais);
    vpn.reprendre();
    repondreTout({500, std::nullopt});
    vpn.ouvertureFenetre(a.demandeur());
    laisser();
    ASSERT_EQ(etat(), "injoignable");
    compte.jetonAuto.reset();  // the next announcement waits
    {
        Appelant partie;
        vpn.ouvertureFenetre(partie.demandeur());
    }
    EXPECT_EQ(etat(), "connexion");
    vpn.oublierPartis();
    EXPECT_EQ(etat(), "injoignable");
    repondreTout({500, std::nullopt});
    const auto avant = annonces();
    horloge.avancer(15s);
    laisser();
    EXPECT_EQ(annonces(), avant + 1);
    EXPECT_EQ(relais.proxy(), kRelais);
}

TEST_F(ConnexionVpnTest, AuDemarrageLeRelaisEnregistreEtLaPremiereFenetreRedemande) {
    vpn.reprendre();
    vpn.ouvertureFenetre(a.demandeur());
    EXPECT_TRUE(relais.poses.empty()) << "the VPN is off";
    EXPECT_EQ(compte.lectures, 0);
    EXPECT_EQ(etat(), "eteint");

    reglages.poser("Vpn", true);
    reglages.poser("VpnRelais", kRelais);
    vpn.reprendre();
    ASSERT_EQ(relais.poses, (std::vector<std::optional<std::string>>{kRelais}));
    EXPECT_EQ(compte.lectures, 0) << "the saved relay is posed at once";
    vpn.ouvertureFenetre(a.demandeur());
    EXPECT_EQ(etat(), "connexion");
    EXPECT_EQ(compte.lecturesEnAttente(), 1u);
    // The service cannot be reached (someone on the network blocks it): the saved relay stays
    // the proxy, the setting stays on.
    ASSERT_TRUE(compte.repondreJeton(std::string("jeton-secret")));
    ASSERT_TRUE(compte.repondre({0, std::nullopt}));
    EXPECT_EQ(etat(), "injoignable");
    EXPECT_EQ(relais.poses, (std::vector<std::optional<std::string>>{kRelais}));
    EXPECT_TRUE(reglages.b("Vpn"));
}

}  // namespace
}  // namespace sorvenia::test
