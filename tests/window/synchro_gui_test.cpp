// Profile synchronisation as a window runs it: the first pull, the 600 s pulls, the push after
// a change, the newer profile winning, the status line on the internal pages, and windows that
// go while the account has not answered. A fake service stands for the account's API.

#include <chrono>
#include <functional>
#include <utility>

#include "app/banc_application.hpp"
#include "settings/da.hpp"
#include "window/logique/synchro.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::string kJeton = "jeton-de-test-secret";
const json kSites = json::parse(R"([{"type":"site","nom":"Loin","url":"https://loin.fr/"}])");

class SynchroGui : public BancApplication {
protected:
    ~SynchroGui() override { DA::accent("#e5384a"); }

    // The service's copy of the profile; a push older than it is refused with 409.
    struct Service {
        std::int64_t date = 0;
        json donnees = json::object();
        bool refuserTout = false;             // 409 to every push
        std::function<void()> avantEnvoi;     // another machine pushes just before ours
    } service;

    void servir() {
        compte.jetonAuto = kJeton;
        compte.serveur = [this](const CompteFactice::Appel& a) -> ReponseCompte {
            if (a.methode == "GET") return {200, json{{"date", service.date}, {"donnees", service.donnees}}};
            if (service.avantEnvoi) std::exchange(service.avantEnvoi, {})();
            const std::int64_t date = (*a.corps)["date"].get<std::int64_t>();
            if (service.refuserTout || date < service.date) {
                return {409, json{{"error", "plus récent"}}};
            }
            service.date = date;
            service.donnees = (*a.corps)["donnees"];
            return {200, json::object()};
        };
    }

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
};

TEST_F(SynchroGui, PremierTirageTroisSecondesApresOuverture) {
    lancer();
    Fenetre& f = premiere();
    f.onglets().ouvrir(Fenetre::pageParametres);
    laisser();
    avancer(2999ms);
    EXPECT_EQ(compte.lectures, 0);
    avancer(1ms);
    EXPECT_EQ(compte.lectures, 1);

    ASSERT_TRUE(compte.repondreJeton(std::nullopt));
    laisser();
    EXPECT_TRUE(compte.appels.empty());
    EXPECT_EQ(f.synchroEtat(), kSynchroConnexion);
    EXPECT_EQ(ligneRecue(page(f, 1)), kSynchroConnexion);  // the settings page
    EXPECT_EQ(ligneRecue(page(f, 0)), kSynchroConnexion);  // and the home page

    // The next pull, more than 600 s after this one, from the maintenance tick.
    avancer(600s);
    EXPECT_EQ(compte.lectures, 1);
    avancer(5s);
    EXPECT_EQ(compte.lectures, 2);
}

TEST_F(SynchroGui, ReponsesInutilisables) {
    const struct {
        ReponseCompte reponse;
        const char* nom;
    } cas[] = {
        {{401, json{{"error", "jeton"}}}, "401"},
        {{500, std::nullopt}, "500"},
        {{0, std::nullopt}, "sans reponse"},
        {{200, std::nullopt}, "200 sans objet"},
        {{204, json{{"date", 99}, {"donnees", {{"Moteur", "bing"}}}}}, "204"},
    };
    lancer();
    Fenetre& f = premiere();
    compte.jetonAuto = kJeton;
    avancer(3s);
    ASSERT_TRUE(compte.repondre({200, json{{"date", 0}}}));  // the first pull
    laisser();
    for (const auto& c : cas) {
        const json avant = reglages().valeurs();
        compte.appels.clear();
        changer(f, "Synchro", true);  // pulls at once
        ASSERT_EQ(methodes(), std::vector<std::string>{"GET"}) << c.nom;
        EXPECT_TRUE(compte.appels[0].jeton == kJeton) << c.nom;
        EXPECT_EQ(compte.appels[0].chemin, "/api/navigateur/profil");
        EXPECT_FALSE(compte.appels[0].corps) << c.nom;
        ASSERT_TRUE(compte.repondre(c.reponse)) << c.nom;
        laisser();
        EXPECT_EQ(f.synchroEtat(), kSynchroImpossible) << c.nom;
        EXPECT_EQ(ligneRecue(page(f)), kSynchroImpossible) << c.nom;
        EXPECT_EQ(reglages().valeurs(), avant) << c.nom;
        avancer(10s);
        EXPECT_EQ(compte.appels.size(), 1u) << c.nom;  // nothing pushed
    }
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
    EXPECT_EQ(methodes(), (std::vector<std::string>{"GET", "GET"}));
    auto& r = reglages();
    EXPECT_EQ(r.s("Accent"), c.accent);
    EXPECT_EQ(r.s("Moteur"), "qwant");
    EXPECT_EQ(r.raccourcis(), kSites);
    EXPECT_EQ(r.n("SynchroDate"), 5);
    EXPECT_NE(DossierTemp::lire(r.fichier()).find("\"qwant\""), std::string::npos);  // saved
    EXPECT_EQ(DA::triplet(DA::braise()), c.braise);
    EXPECT_EQ(majsScripts, c.scripts);
    EXPECT_EQ(f.synchroEtat(), maintenant());
    // Every window's pages hear of the new settings.
    EXPECT_EQ(ligneRecue(page(autre, 1)), maintenant());

    // Neither window takes the pulled profile for a change of its own.
    changer(autre, "DechargementMinutes", 3);
    changer(f, "DechargementMinutes", 4);
    avancer(20s);
    EXPECT_EQ(methodes().size(), 2u);
    EXPECT_EQ(r.n("SynchroDate"), 5);
}

INSTANTIATE_TEST_SUITE_P(Accents, ProfilDistant,
                         ::testing::Values(CasDistant{"nouvel accent", "#3b82f6", 1, "60, 130, 245"},
                                           // the same accent: no redraw, no rebuild
                                           CasDistant{"meme accent", "#e5384a", 0, "229, 56, 74"}));

TEST_F(SynchroGui, ProfilDistantPlusAncienRemplaceParLeNotre) {
    reglages().poser("SynchroDate", 1000);
    reglages().poser("Moteur", "ecosia");
    reglages().enregistrer();
    servir();
    service = {5, {{"Raccourcis", kSites}, {"Accent", "#3b82f6"}, {"Moteur", "qwant"}}};
    lancer();
    Fenetre& f = premiere();
    avancer(3s);
    ASSERT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT"}));
    const auto& envoi = compte.appels[1];
    EXPECT_TRUE(envoi.jeton == kJeton);
    EXPECT_EQ(envoi.chemin, "/api/navigateur/profil");
    EXPECT_EQ(envoi.corps, json({{"date", 1000},
                                 {"donnees", {{"Raccourcis", reglages().raccourcis()}, {"Accent", "#e5384a"}, {"Moteur", "ecosia"}}}}));
    EXPECT_EQ(reglages().s("Moteur"), "ecosia");
    EXPECT_EQ(service.date, 1000);
    EXPECT_EQ(f.synchroEtat(), maintenant());
}

// A refused push sets off one pull; that pull never pushes back.
struct CasRefus {
    const char* nom;
    bool autreMachine;  // the service got a newer profile between the pull and the push
    const char* moteur;
    bool synchronise;
    friend void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.nom; }
};
class Refus : public SynchroGui, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(Refus, UnSeulTirageEnSuite) {
    const auto& c = GetParam();
    reglages().poser("SynchroDate", 1000);
    reglages().poser("Moteur", "ecosia");
    servir();
    service = {5, {{"Moteur", "qwant"}}, !c.autreMachine};
    if (c.autreMachine) service.avantEnvoi = [this] { service = {2000, {{"Moteur", "bing"}}}; };
    lancer();
    Fenetre& f = premiere();
    avancer(3s);
    avancer(20s);
    EXPECT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT", "GET"}));
    EXPECT_EQ(reglages().s("Moteur"), c.moteur);
    EXPECT_EQ(f.synchroEtat(), c.synchronise ? maintenant() : std::string(kSynchroImpossible));
    EXPECT_EQ(ligneRecue(page(f)), f.synchroEtat());
}

INSTANTIATE_TEST_SUITE_P(Services, Refus,
                         ::testing::Values(CasRefus{"service qui refuse tout", false, "ecosia", false},
                                           CasRefus{"profil plus recent entre-temps", true, "bing", true}));

TEST_F(SynchroGui, DeuxChangementsUnSeulEnvoi) {
    servir();
    lancer();
    Fenetre& f = premiere();
    avancer(3s);
    ASSERT_EQ(methodes(), std::vector<std::string>{"GET"});
    avancer(1s);
    changer(f, "Accent", "#3b82f6");
    avancer(2s);
    changer(f, "Accent", "#22c55e");
    const auto second = horloge.maintenant();
    const auto date = std::chrono::duration_cast<std::chrono::milliseconds>(second.time_since_epoch()).count();
    EXPECT_EQ(reglages().n("SynchroDate"), date);
    std::chrono::milliseconds envoye{-1};
    for (auto t = 0ms; t < 15s; t += 250ms) {
        avancer(250ms);
        if (envoye < 0ms && methodes().size() > 1) envoye = std::chrono::duration_cast<std::chrono::milliseconds>(horloge.maintenant() - second);
    }
    ASSERT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT"}));
    EXPECT_GT(envoye, 4s);
    EXPECT_LE(envoye, 9s);
    EXPECT_EQ((*compte.appels[1].corps)["donnees"]["Accent"], "#22c55e");
    EXPECT_EQ((*compte.appels[1].corps)["date"], date);
    EXPECT_EQ(service.date, date);
    EXPECT_EQ(f.synchroEtat(), ligneSynchronise(second + envoye));
}

TEST_F(SynchroGui, ChangementHorsProfilNiDateNiEnvoi) {
    servir();
    lancer();
    Fenetre& f = premiere();
    avancer(3s);
    changer(f, "DechargementMinutes", 7);
    changer(f, "Moteur", "altavista");  // refused: the profile is the same
    avancer(20s);
    EXPECT_EQ(reglages().n("DechargementMinutes"), 7);
    EXPECT_EQ(reglages().n("SynchroDate"), 0);
    EXPECT_EQ(methodes(), std::vector<std::string>{"GET"});
}

TEST_F(SynchroGui, SynchroEteinte) {
    reglages().poser("Synchro", false);
    servir();
    lancer();
    Fenetre& f = premiere();
    avancer(3s);
    // A change is still dated, but goes nowhere.
    changer(f, "Accent", "#3b82f6");
    EXPECT_GT(reglages().n("SynchroDate"), 0);
    avancer(30s);
    EXPECT_EQ(compte.lectures, 0);
    EXPECT_TRUE(compte.appels.empty());
    EXPECT_EQ(f.synchroEtat(), "");

    // The pull at 3 s was an attempt all the same: the next falls 600 s after it, not sooner.
    reglages().poser("Synchro", true);
    avancer(570s);  // 603 s
    EXPECT_EQ(compte.lectures, 0);
    avancer(5s);
    EXPECT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT"}));  // ours is newer
}

// Two windows pull and push on one service that another machine also writes to: every change
// ends on the service.
TEST_F(SynchroGui, DeuxFenetresRienNeSePerd) {
    servir();
    lancer();
    Fenetre& a = premiere();
    Fenetre& b = autreFenetre();
    avancer(3s);
    EXPECT_EQ(methodes(), (std::vector<std::string>{"GET", "GET"}));

    changer(a, "Accent", "#3b82f6");
    avancer(10s);
    ASSERT_EQ(methodes().back(), "PUT");
    EXPECT_EQ(service.donnees["Accent"], "#3b82f6");

    // Another machine changes the engine; each window's next pull applies it.
    service.date += 1000;
    service.donnees["Moteur"] = "duckduckgo";
    const auto envois = compte.appels.size();
    avancer(600s);
    EXPECT_EQ(reglages().s("Moteur"), "duckduckgo");
    EXPECT_EQ(reglages().s("Accent"), "#3b82f6");
    EXPECT_EQ(reglages().n("SynchroDate"), service.date);
    EXPECT_EQ(compte.appels.size(), envois + 2);  // two pulls, no push back
    EXPECT_EQ(ligneRecue(page(b, 1)), b.synchroEtat());

    // The home sites changed in the other window go out with the rest.
    b.commande(page(b, 1), {{"type", "raccourcis"}, {"liste", kSites}});
    avancer(10s);
    EXPECT_EQ(methodes().back(), "PUT");
    EXPECT_EQ(service.donnees, json({{"Raccourcis", kSites}, {"Accent", "#3b82f6"}, {"Moteur", "duckduckgo"}}));
    EXPECT_EQ(service.date, reglages().n("SynchroDate"));
}

// A window that closes while the account has not answered: what comes back later finds
// nothing to touch.
class FermeePendantLeTirage : public SynchroGui, public ::testing::WithParamInterface<bool> {};

TEST_P(FermeePendantLeTirage, RienNeLaTouche) {
    const bool pendantAppel = GetParam();  // else while the token is read
    lancer();
    Fenetre& f = premiere();
    Fenetre& reste = delegue.nouvelleFenetre({Fenetre::accueil});
    laisser();
    avancer(3s);
    ASSERT_EQ(compte.lecturesEnAttente(), 2u);  // the first window's reading comes first
    if (pendantAppel) {
        ASSERT_TRUE(compte.repondreJeton(kJeton));
        laisser();
        ASSERT_EQ(compte.appelsEnAttente(), 1u);
    }
    f.fermerFenetre();
    fenetres().viderCorbeille();
    laisser();
    if (pendantAppel) {
        ASSERT_TRUE(compte.repondre({200, json{{"date", 5}, {"donnees", {{"Moteur", "bing"}, {"Accent", "#3b82f6"}}}}}));
    } else {
        ASSERT_TRUE(compte.repondreJeton(kJeton));
    }
    laisser();
    EXPECT_EQ(compte.appels.size(), pendantAppel ? 1u : 0u);
    EXPECT_EQ(reglages().s("Moteur"), "google");
    EXPECT_EQ(reglages().n("SynchroDate"), 0);
    EXPECT_EQ(majsScripts, 0);
    EXPECT_EQ(reste.synchroEtat(), "");
}

INSTANTIATE_TEST_SUITE_P(Etapes, FermeePendantLeTirage, ::testing::Bool());

// A slow account: the ticks and a second request do not stack pulls of the same window.
TEST_F(SynchroGui, UnSeulTirageEnVol) {
    lancer();
    Fenetre& f = premiere();
    avancer(3s);
    ASSERT_EQ(compte.lectures, 1);
    changer(f, "Synchro", true);
    avancer(700s);
    EXPECT_EQ(compte.lectures, 1);
    ASSERT_TRUE(compte.repondreJeton(kJeton));
    laisser();
    changer(f, "Synchro", true);
    EXPECT_EQ(compte.lectures, 1);
    ASSERT_TRUE(compte.repondre({200, json{{"date", 0}}}));
    laisser();
    EXPECT_EQ(f.synchroEtat(), maintenant());
    changer(f, "Synchro", true);  // free again
    EXPECT_EQ(compte.lectures, 2);
}

}  // namespace
}  // namespace sorvenia::test
