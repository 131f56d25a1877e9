// Profile synchronisation as the windows show it: the application's one synchronisation puts
// its status line on every window's internal pages, a pulled accent rebuilds the page scripts
// once and reaches every window, the windows' own changes reach the account, and a window
// that goes while a pull waits leaves it to the others. A fake service stands for the
// account's API; the synchronisation itself is tested without windows.

#include <chrono>
#include <functional>
#include <utility>

#include "app/banc_application.hpp"
#include "settings/da.hpp"
#include "support/profil_distant.hpp"
#include "window/logique/synchro.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::string kJeton = "jeton-de-test-secret";
const json kSites = json::parse(R"([{"type":"site","nom":"Loin","url":"https://loin.fr/"}])");

class SynchroGui : public BancApplication {
protected:

    ProfilDistant service;  // the service's copy of the profile
    void servir() { service.servir(compte, kJeton); }

    Fenetre& premiere() { return *fenetres().toutes().front(); }
    // A second window: a web page, then the settings page (shown, tab 1).
    Fenetre& autreFenetre() {
        Fenetre& f = delegue.nouvelleFenetre({"https://exemple.fr/"});
        f.onglets().ouvrir(Fenetre::pageParametres);
        laisser();
        return f;
    }
    VueFactice& page(Fenetre& f, std::size_t i = 0) { return vue(onglet(f, i)); }
    void avancer(std::chrono::milliseconds d) {
        horloge.avancer(d);
        laisser();
    }
    // A setting changed as the window's first internal page changes it.
    void changer(Fenetre& f, const char* cle, json valeur) {
        for (const auto& o : f.onglets().onglets()) {
            if (!o->vue || !Fenetre::estInterne(o->url)) continue;
            f.commande(*o->vue, {{"type", "changer"}, {"cle", cle}, {"valeur", std::move(valeur)}});
            break;
        }
        laisser();
    }
    std::vector<std::string> methodes() const {
        std::vector<std::string> m;
        for (const auto& a : compte.appels) m.push_back(a.methode);
        return m;
    }
    // The "synchro" line of the last snapshot a page received.
    static std::optional<std::string> ligneRecue(const VueFactice& v) {
        static const std::string appel = "window.__sorveniaRecevoir(";
        for (auto s = v.scripts.rbegin(); s != v.scripts.rend(); ++s) {
            const auto debut = s->find(appel);
            if (debut == std::string::npos) continue;
            const json m = json::parse(s->substr(debut + appel.size(), s->size() - debut - appel.size() - 1));
            if (m.value("type", "") == "etat") return m["ajouts"]["synchro"].get<std::string>();
        }
        return std::nullopt;
    }
    std::string maintenant() const { return ligneSynchronise(horloge.maintenant()); }
    const std::string& ligne() { return delegue.synchronisation().etat(); }
};

TEST_F(SynchroGui, LaLigneAtteintLesPagesDeChaqueFenetre) {
    lancer();
    Fenetre& f = premiere();
    f.onglets().ouvrir(Fenetre::pageParametres);
    Fenetre& autre = autreFenetre();
    laisser();
    avancer(3s);
    ASSERT_EQ(compte.lectures, 1);  // one pull for every window

    ASSERT_TRUE(compte.repondreJeton(std::nullopt));
    laisser();
    EXPECT_EQ(ligne(), kSynchroConnexion);
    EXPECT_EQ(ligneRecue(page(f, 1)), kSynchroConnexion);  // the settings page
    EXPECT_EQ(ligneRecue(page(f, 0)), kSynchroConnexion);  // and the home page
    EXPECT_EQ(ligneRecue(page(autre, 1)), kSynchroConnexion);

    // A pull asked from a window's settings page, answered unusably.
    compte.jetonAuto = kJeton;
    changer(f, "Synchro", true);
    ASSERT_TRUE(compte.repondre({500, std::nullopt}));
    laisser();
    EXPECT_EQ(ligneRecue(page(f, 1)), kSynchroImpossible);
    EXPECT_EQ(ligneRecue(page(autre, 1)), kSynchroImpossible);
}

struct CasDistant {
    const char* nom;
    const char* accent;
    int scripts;  // page scripts rebuilt
    const char* braise;
    friend void PrintTo(const CasDistant& c, std::ostream* os) { *os << c.nom; }
};
class ProfilDistant : public SynchroGui, public ::testing::WithParamInterface<CasDistant> {};

TEST_P(ProfilDistant, PlusRecentApplique) {
    const auto& c = GetParam();
    servir();
    service = {5, {{"Raccourcis", kSites}, {"Accent", c.accent}, {"Moteur", "qwant"}}};
    lancer();
    Fenetre& f = premiere();
    Fenetre& autre = autreFenetre();
    avancer(3s);
    EXPECT_EQ(methodes(), std::vector<std::string>{"GET"});
    auto& r = reglages();
    EXPECT_EQ(r.s("Accent"), c.accent);
    EXPECT_EQ(r.s("Moteur"), "qwant");
    EXPECT_EQ(r.raccourcis(), kSites);
    EXPECT_EQ(r.n("SynchroDate"), 5);
    for (Fenetre* w : {&f, &autre}) EXPECT_EQ(DA::triplet(w->bandeau().teintes.braise), c.braise);
    EXPECT_EQ(majsScripts, c.scripts);
    EXPECT_EQ(ligne(), maintenant());
    // Every window's pages hear of the new settings.
    EXPECT_EQ(ligneRecue(page(f)), maintenant());
    EXPECT_EQ(ligneRecue(page(autre, 1)), maintenant());

    // Neither window takes the pulled profile for a change of its own.
    changer(autre, "DechargementMinutes", 3);
    changer(f, "DechargementMinutes", 4);
    avancer(20s);
    EXPECT_EQ(methodes().size(), 1u);
    EXPECT_EQ(r.n("SynchroDate"), 5);
}

INSTANTIATE_TEST_SUITE_P(Accents, ProfilDistant,
                         ::testing::Values(CasDistant{"nouvel accent", "#3b82f6", 1, "60, 130, 245"},
                                           // the same accent: no redraw, no rebuild
                                           CasDistant{"meme accent", "#e5384a", 0, "229, 56, 74"}));

// Two windows change the profile of one service that another machine also writes to: every
// change ends on the service.
TEST_F(SynchroGui, DeuxFenetresRienNeSePerd) {
    servir();
    lancer();
    Fenetre& a = premiere();
    Fenetre& b = autreFenetre();
    avancer(3s);
    EXPECT_EQ(methodes(), std::vector<std::string>{"GET"});

    changer(a, "Accent", "#3b82f6");
    avancer(10s);
    ASSERT_EQ(methodes().back(), "PUT");
    EXPECT_EQ(service.donnees["Accent"], "#3b82f6");

    // Another machine changes the engine; the next pull applies it.
    service.date += 1000;
    service.donnees["Moteur"] = "duckduckgo";
    const auto envois = compte.appels.size();
    avancer(600s);
    EXPECT_EQ(reglages().s("Moteur"), "duckduckgo");
    EXPECT_EQ(reglages().s("Accent"), "#3b82f6");
    EXPECT_EQ(reglages().n("SynchroDate"), service.date);
    EXPECT_EQ(compte.appels.size(), envois + 1);  // one pull, no push back
    EXPECT_EQ(ligneRecue(page(b, 1)), ligne());

    // The home sites changed in the other window go out with the rest.
    b.commande(page(b, 1), {{"type", "raccourcis"}, {"liste", kSites}});
    avancer(10s);
    EXPECT_EQ(methodes().back(), "PUT");
    EXPECT_EQ(service.donnees, json({{"Raccourcis", kSites}, {"Accent", "#3b82f6"}, {"Moteur", "duckduckgo"}}));
    EXPECT_EQ(service.date, reglages().n("SynchroDate"));
}

// Folder ids given by a home page are nobody's change: neither dated nor pushed.
TEST_F(SynchroGui, IdentifierLesDossiersNeChangePasLeProfil) {
    servir();
    lancer();
    Fenetre& f = premiere();
    avancer(3s);
    const json avant = reglages().raccourcis();
    f.commande(page(f), {{"type", "sites"}, {"op", "identifier"}});
    ASSERT_NE(reglages().raccourcis(), avant);  // the shipped folders have no id
    avancer(20s);
    EXPECT_EQ(reglages().n("SynchroDate"), 0);
    EXPECT_EQ(methodes(), std::vector<std::string>{"GET"});
}

// A window that closes while the account has not answered: the pull ends for the windows
// left, and nothing reaches the closed one.
class FermeePendantLeTirage : public SynchroGui, public ::testing::WithParamInterface<bool> {};

TEST_P(FermeePendantLeTirage, LesAutresFenetresLeVoient) {
    const bool pendantAppel = GetParam();  // else while the token is read
    lancer();
    Fenetre& f = premiere();
    Fenetre& reste = autreFenetre();
    avancer(3s);
    ASSERT_EQ(compte.lecturesEnAttente(), 1u);
    if (pendantAppel) {
        ASSERT_TRUE(compte.repondreJeton(kJeton));
        laisser();
        ASSERT_EQ(compte.appelsEnAttente(), 1u);
    }
    f.fermerFenetre();
    if (pendantAppel) {
        ASSERT_TRUE(compte.repondre({200, json{{"date", 5}, {"donnees", {{"Moteur", "bing"}, {"Accent", "#3b82f6"}}}}}));
        laisser();
        EXPECT_EQ(reglages().s("Moteur"), "bing");
        EXPECT_EQ(majsScripts, 1);
        EXPECT_EQ(ligneRecue(page(reste, 1)), maintenant());
    } else {
        ASSERT_TRUE(compte.repondreJeton(std::nullopt));
        laisser();
        EXPECT_EQ(ligneRecue(page(reste, 1)), kSynchroConnexion);
    }
    fenetres().viderCorbeille();
    laisser();
}

INSTANTIATE_TEST_SUITE_P(Etapes, FermeePendantLeTirage, ::testing::Bool());

}  // namespace
}  // namespace sorvenia::test
