// The VPN in the windows: the button's states and the pages' snapshot, the notices in
// the bubble of the window that asked and the failure's action, every window following, a
// window closed before the answer, start-up with the VPN on and the settings page's switch.
// The account and the relay are fakes; the sequences themselves are tested without windows
// (connexion_vpn_test.cpp).

#include <cstdlib>

#include "app/banc_application.hpp"
#include "views/icones.hpp"
#include "vpn/connexion_vpn.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;

const std::string kRelais = "https://relais.localhost:3129";
const std::string kActif = "VPN actif : les sites te voient en Allemagne, par le serveur SORVENIA.";
const std::string kEteint = "VPN éteint : tu navigues avec ta propre connexion.";

class Vpn_ : public BancApplication {
protected:
    Vpn_() { ::setenv("SORVENIA_SERVICE", "https://compte.localhost:8443", 1); }
    ~Vpn_() override { ::unsetenv("SORVENIA_SERVICE"); }

    // The service and the relay answer by themselves, on the next turns of the loop.
    void repondreTout(ReponseCompte reponse, bool joignable = true) {
        compte.jetonAuto.emplace("jeton-secret");
        compte.serveur = [reponse](const CompteFactice::Appel&) { return reponse; };
        relais.sondeAuto = joignable;
    }
    void accepter() { repondreTout({200, json{{"relais", kRelais}}}); }

    static void cliquer(Fenetre& f) { g_signal_emit_by_name(f.bouton("vpn")->gobj(), "clicked"); }

    void bouton(Fenetre& f, const std::string& etat) {
        SCOPED_TRACE(etat);
        struct Attendu {
            const char* symbole;
            const char* teinte;
            const char* bulle;
        };
        const Attendu a = etat == "actif"       ? Attendu{"shield.fill", "braise-claire",
                                                        "VPN SORVENIA : actif — les sites te voient en Allemagne"}
                          : etat == "connexion" ? Attendu{"shield", "braise", "VPN SORVENIA : connexion…"}
                          : etat == "injoignable"
                              ? Attendu{"shield.fill", "braise",
                                        "VPN SORVENIA : le relais ne répond pas — tes pages attendent son retour"}
                              : Attendu{"shield", nullptr, "VPN SORVENIA : éteint"};
        EXPECT_EQ(texte(delegue.vpn().etat()), etat);
        auto* b = f.bouton("vpn");
        EXPECT_EQ(b->get_icon_name().raw(), std::string(nomIcone(a.symbole)));
        EXPECT_EQ(b->get_tooltip_text().raw(), a.bulle);
        for (const char* teinte : {"braise-claire", "braise"}) {
            EXPECT_EQ(b->has_css_class(teinte), a.teinte && std::string(a.teinte) == teinte) << teinte;
        }
    }
};

// The last "vpn" the window's internal page was told.
std::string vpnDeLaPage(Fenetre& f) {
    auto& vue = BancApplication::vue(BancApplication::onglet(f, 0));
    std::string vpn;
    for (const auto& s : vue.scripts) {
        const auto debut = s.find("window.__sorveniaRecevoir(");
        if (debut == std::string::npos) continue;
        const auto corps = s.substr(debut + 26, s.size() - debut - 27);
        const json m = json::parse(corps);
        if (m.value("type", "") == "etat") vpn = m.value("vpn", "");
    }
    return vpn;
}

TEST_F(Vpn_, LeBoutonSuitLesTroisEtatsEtLesPagesAussi) {
    lancer();
    Fenetre& f = *fenetres().toutes().front();
    bouton(f, "eteint");

    cliquer(f);
    bouton(f, "connexion");
    EXPECT_EQ(vpnDeLaPage(f), "connexion");
    ASSERT_TRUE(compte.repondreJeton(std::string("jeton-secret")));
    ASSERT_TRUE(compte.repondre({200, json{{"relais", kRelais}}}));
    EXPECT_TRUE(relais.poses.empty()) << "nothing installed before the probe answers";
    ASSERT_TRUE(relais.repondreSonde(true));

    bouton(f, "actif");
    EXPECT_EQ(vpnDeLaPage(f), "actif");
    EXPECT_EQ(relais.proxy(), kRelais);
    EXPECT_TRUE(reglages().b("Vpn"));
    EXPECT_EQ(reglages().s("VpnRelais"), kRelais);
    EXPECT_EQ(f.bulle().etat().texte(), kActif);
    EXPECT_FALSE(f.bulle().etat().avecAction());

    cliquer(f);
    bouton(f, "eteint");
    EXPECT_EQ(vpnDeLaPage(f), "eteint");
    EXPECT_EQ(relais.poses.back(), std::nullopt);
    EXPECT_FALSE(reglages().b("Vpn"));
    EXPECT_EQ(f.bulle().etat().texte(), kEteint);
}

// Each failure's message and action are the VPN's own (connexion_vpn_test.cpp); here, one
// failure to turn it on as the window shows it.
TEST_F(Vpn_, UnEchecSAfficheDansLaBulleEtSonActionOuvreLeCompte) {
    lancer();
    Fenetre& f = *fenetres().toutes().front();
    repondreTout({403, json{{"error", "Abonnement requis."}}});
    cliquer(f);
    laisser();

    bouton(f, "eteint");
    EXPECT_TRUE(relais.poses.empty());
    EXPECT_FALSE(reglages().b("Vpn"));
    EXPECT_EQ(f.bulle().etat().texte(), "Abonnement requis.");
    ASSERT_EQ(f.bulle().etat().action(), "Me connecter");

    const auto avant = f.onglets().onglets().size();
    const Rectangle z = f.bulle().zoneAction();
    f.bulle().pression(z.x + z.largeur / 2, z.y + z.hauteur / 2);
    ASSERT_EQ(f.onglets().onglets().size(), avant + 1);
    EXPECT_EQ(f.onglets().actif()->url, "https://compte.localhost:8443/compte");
}

// Every window shows the truth: the proxy is shared.
TEST_F(Vpn_, ToutesLesFenetresSuivent) {
    lancer();
    Fenetre& a = *fenetres().toutes().front();
    Fenetre& b = delegue.nouvelleFenetre();
    laisser();
    accepter();
    cliquer(a);
    laisser();
    bouton(a, "actif");
    bouton(b, "actif");
    EXPECT_EQ(vpnDeLaPage(b), "actif");
    EXPECT_EQ(b.bulle().etat().texte(), "") << "the notice is the asking window's";

    cliquer(b);
    bouton(a, "eteint");
    bouton(b, "eteint");
    EXPECT_EQ(relais.proxy(), std::nullopt);

    // A window opened while it is on announces again; its failure keeps the proxy for all,
    // every window shows the relay out of reach, and one click anywhere turns it off.
    cliquer(a);
    laisser();
    bouton(b, "actif");
    repondreTout({500, std::nullopt});
    Fenetre& c = delegue.nouvelleFenetre();
    laisser();
    for (Fenetre* f : {&a, &b, &c}) bouton(*f, "injoignable");
    EXPECT_EQ(relais.proxy(), kRelais);
    EXPECT_TRUE(reglages().b("Vpn"));
    EXPECT_EQ(c.bulle().etat().action(), "Me connecter");
    EXPECT_EQ(vpnDeLaPage(a), "injoignable");
    cliquer(b);
    for (Fenetre* f : {&a, &b, &c}) bouton(*f, "eteint");
    EXPECT_EQ(relais.proxy(), std::nullopt);
    EXPECT_FALSE(reglages().b("Vpn"));
}

TEST_F(Vpn_, UneReponseApresLaFermetureNeToucheARien) {
    lancer();
    Fenetre& f = *fenetres().toutes().front();
    delegue.nouvelleFenetre();  // the application stays
    cliquer(f);
    f.fermerFenetre();
    fenetres().viderCorbeille();
    ASSERT_TRUE(compte.repondreJeton(std::string("jeton-secret")));
    ASSERT_TRUE(compte.repondre({200, json{{"relais", kRelais}}}));
    ASSERT_TRUE(relais.repondreSonde(true));
    EXPECT_TRUE(relais.poses.empty());
    EXPECT_FALSE(reglages().b("Vpn"));
    bouton(*fenetres().toutes().front(), "eteint");
}

TEST_F(Vpn_, AuDemarrageAvecLeVpnLeRelaisEstPoseAvantLaPremiereFenetre) {
    reglages().poser("Vpn", true);
    reglages().poser("VpnRelais", kRelais);
    application->register_application();
    EXPECT_TRUE(fenetres().toutes().empty());
    ASSERT_EQ(relais.poses, (std::vector<std::optional<std::string>>{kRelais}));
    EXPECT_TRUE(compte.appels.empty()) << "the saved relay is posed at once";

    delegue.terminerLancement();
    Fenetre& f = *fenetres().toutes().front();
    bouton(f, "connexion");
    EXPECT_EQ(compte.lecturesEnAttente(), 1u);
    // The service cannot be reached (someone on the network blocks it): the saved relay stays
    // the proxy, the setting stays on.
    ASSERT_TRUE(compte.repondreJeton(std::string("jeton-secret")));
    ASSERT_TRUE(compte.repondre({0, std::nullopt}));
    bouton(f, "injoignable");
    EXPECT_EQ(relais.proxy(), kRelais);
    EXPECT_TRUE(reglages().b("Vpn"));
}

TEST_F(Vpn_, SansLeVpnAuDemarrageRienNEstPose) {
    reglages().poser("Vpn", false);
    lancer();
    EXPECT_TRUE(relais.poses.empty());
    EXPECT_TRUE(compte.appels.empty());
    EXPECT_EQ(compte.lectures, 0);
    bouton(*fenetres().toutes().front(), "eteint");
}

TEST_F(Vpn_, LaPageDesParametresAllumeEtEteint) {
    lancer();
    Fenetre& f = *fenetres().toutes().front();
    accepter();
    delegue.commandes().changer(f, "Vpn", true);
    laisser();
    bouton(f, "actif");
    EXPECT_TRUE(reglages().b("Vpn"));
    delegue.commandes().changer(f, "Vpn", false);
    laisser();
    bouton(f, "eteint");
    EXPECT_EQ(relais.proxy(), std::nullopt);
    EXPECT_FALSE(reglages().b("Vpn"));

    // Out of reach, the switch still turns it off.
    delegue.commandes().changer(f, "Vpn", true);
    laisser();
    repondreTout({500, std::nullopt});
    delegue.nouvelleFenetre();
    laisser();
    bouton(f, "injoignable");
    delegue.commandes().changer(f, "Vpn", false);
    laisser();
    bouton(f, "eteint");
    EXPECT_EQ(relais.proxy(), std::nullopt);
}

// "Désactiver le VPN" on the page a tab showed for a load the relay failed: the view says so
// (the real view's side is vpn_e2e_test.cpp), the window turns the VPN off.
TEST_F(Vpn_, LaPageDuVpnDUnOngletLEteint) {
    lancer();
    Fenetre& f = *fenetres().toutes().front();
    accepter();
    cliquer(f);
    laisser();
    bouton(f, "actif");
    vue(onglet(f, 0)).desactivationVpn.emit();
    bouton(f, "eteint");
    EXPECT_EQ(relais.proxy(), std::nullopt);
    EXPECT_FALSE(reglages().b("Vpn"));
    EXPECT_EQ(f.bulle().etat().texte(), kEteint);
}

}  // namespace
}  // namespace sorvenia::test
