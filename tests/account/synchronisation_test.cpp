// The application's profile synchronisation on the fake clock and a fake account: the first
// pull, the 600 s pulls, the push after a change, the newer profile winning, the status line
// and what it tells its observers, failures on the way, and the object going while the
// account has not answered. A fake service stands for the account's API.

#include "account/synchronisation.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include <glib.h>
#include <gtest/gtest.h>

#include "settings/da.hpp"
#include "settings/reglages.hpp"
#include "support/compte_factice.hpp"
#include "support/dossier_temp.hpp"
#include "support/horloge_factice.hpp"
#include "support/profil_distant.hpp"
#include "window/logique/changement.hpp"
#include "window/logique/synchro.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const std::string kJeton = "jeton-de-test-secret";
const json kSites = json::parse(R"([{"type":"site","nom":"Loin","url":"https://loin.fr/"}])");

class SynchronisationTest : public AvecDossierTemp {
protected:
    SynchronisationTest() { observer(); }

    void observer() {
        synchro->change.connect([this](Synchronisation::Changement c) {
            ++changements;
            reglagesChanges += c.reglages;
            accents += c.accent;
        });
    }

    ProfilDistant service;  // the service's copy of the profile
    void servir() { service.servir(compte, kJeton); }

    static void laisser() {
        for (int i = 0; i < 50 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    }
    void demarrer() {
        synchro->demarrer();
        laisser();
    }
    void avancer(std::chrono::milliseconds d) {
        horloge.avancer(d);
        laisser();
    }
    // A setting changed as the settings page changes it.
    void changer(const char* cle, json valeur) {
        const Changement c = sorvenia::changer(reglages, cle, valeur);
        if (c.enregistrer) reglages.enregistrer();
        if (c.profil) synchro->profilChange();
        if (c.synchro) synchro->synchroniser();
        laisser();
    }
    std::vector<std::string> methodes() const {
        std::vector<std::string> m;
        for (const auto& a : compte.appels) m.push_back(a.methode);
        return m;
    }
    std::string maintenant() const { return ligneSynchronise(horloge.maintenant()); }
    std::int64_t millis() const { return millisecondes(horloge.maintenant()); }

    Reglages reglages{dossier() / "parametres.json"};
    HorlogeFactice horloge;
    CompteFactice compte;
    std::unique_ptr<Synchronisation> synchro = std::make_unique<Synchronisation>(horloge, &compte, reglages);
    int changements = 0, reglagesChanges = 0, accents = 0;
};

TEST_F(SynchronisationTest, PremierTirageTroisSecondesApresLeDemarrage) {
    demarrer();
    avancer(2999ms);
    EXPECT_EQ(compte.lectures, 0);
    avancer(1ms);
    EXPECT_EQ(compte.lectures, 1);

    ASSERT_TRUE(compte.repondreJeton(std::nullopt));
    laisser();
    EXPECT_TRUE(compte.appels.empty());
    EXPECT_EQ(synchro->etat(), kSynchroConnexion);
    EXPECT_EQ(changements, 1);  // the pages hear of it
    EXPECT_EQ(reglagesChanges, 0);

    // The next pull, more than 600 s after this one, from the 5 s duties.
    avancer(600s);
    EXPECT_EQ(compte.lectures, 1);
    avancer(5s);
    EXPECT_EQ(compte.lectures, 2);
}

TEST_F(SynchronisationTest, SansCompteIndisponible) {
    synchro = std::make_unique<Synchronisation>(horloge, nullptr, reglages);
    observer();
    demarrer();
    avancer(3s);
    EXPECT_EQ(synchro->etat(), kSynchroIndisponible);
    EXPECT_EQ(changements, 1);
}

TEST_F(SynchronisationTest, ReponsesInutilisables) {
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
    demarrer();
    compte.jetonAuto = kJeton;
    avancer(3s);
    ASSERT_TRUE(compte.repondre({200, json{{"date", 0}}}));  // the first pull
    laisser();
    for (const auto& c : cas) {
        const json avant = reglages.valeurs();
        compte.appels.clear();
        changements = 0;
        changer("Synchro", true);  // pulls at once
        ASSERT_EQ(methodes(), std::vector<std::string>{"GET"}) << c.nom;
        EXPECT_TRUE(compte.appels[0].jeton == kJeton) << c.nom;
        EXPECT_EQ(compte.appels[0].chemin, "/api/navigateur/profil");
        EXPECT_FALSE(compte.appels[0].corps) << c.nom;
        ASSERT_TRUE(compte.repondre(c.reponse)) << c.nom;
        laisser();
        EXPECT_EQ(synchro->etat(), kSynchroImpossible) << c.nom;
        EXPECT_EQ(changements, 1) << c.nom;
        EXPECT_EQ(reglages.valeurs(), avant) << c.nom;
        avancer(10s);
        EXPECT_EQ(compte.appels.size(), 1u) << c.nom;  // nothing pushed
    }
}

struct CasDistant {
    const char* nom;
    const char* accent;
    int accents;  // observers told of a new accent
    const char* braise;
    friend void PrintTo(const CasDistant& c, std::ostream* os) { *os << c.nom; }
};
class ProfilDistant : public SynchronisationTest, public ::testing::WithParamInterface<CasDistant> {};

TEST_P(ProfilDistant, PlusRecentApplique) {
    const auto& c = GetParam();
    servir();
    service = {5, {{"Raccourcis", kSites}, {"Accent", c.accent}, {"Moteur", "qwant"}}};
    demarrer();
    avancer(3s);
    EXPECT_EQ(methodes(), std::vector<std::string>{"GET"});
    EXPECT_EQ(reglages.s("Accent"), c.accent);
    EXPECT_EQ(reglages.s("Moteur"), "qwant");
    EXPECT_EQ(reglages.raccourcis(), kSites);
    EXPECT_EQ(reglages.n("SynchroDate"), 5);
    EXPECT_NE(DossierTemp::lire(reglages.fichier()).find("\"qwant\""), std::string::npos);  // saved
    EXPECT_EQ(DA::triplet(DA::teintes(reglages).braise), c.braise);
    EXPECT_EQ(accents, c.accents);
    EXPECT_EQ(reglagesChanges, 1);
    EXPECT_EQ(synchro->etat(), maintenant());

    // The pulled profile is not taken for a change of the user's.
    changer("DechargementMinutes", 3);
    synchro->profilChange();
    avancer(20s);
    EXPECT_EQ(methodes().size(), 1u);
    EXPECT_EQ(reglages.n("SynchroDate"), 5);
}

INSTANTIATE_TEST_SUITE_P(Accents, ProfilDistant,
                         ::testing::Values(CasDistant{"nouvel accent", "#3b82f6", 1, "60, 130, 245"},
                                           // the same accent: no redraw, no rebuild
                                           CasDistant{"meme accent", "#e5384a", 0, "229, 56, 74"}));

TEST_F(SynchronisationTest, ProfilDistantPlusAncienRemplaceParLeNotre) {
    reglages.poser("SynchroDate", 1000);
    reglages.poser("Moteur", "ecosia");
    reglages.enregistrer();
    servir();
    service = {5, {{"Raccourcis", kSites}, {"Accent", "#3b82f6"}, {"Moteur", "qwant"}}};
    demarrer();
    avancer(3s);
    ASSERT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT"}));
    const auto& envoi = compte.appels[1];
    EXPECT_TRUE(envoi.jeton == kJeton);
    EXPECT_EQ(envoi.chemin, "/api/navigateur/profil");
    EXPECT_EQ(envoi.corps, json({{"date", 1000},
                                 {"donnees", {{"Raccourcis", reglages.raccourcis()}, {"Accent", "#e5384a"}, {"Moteur", "ecosia"}}}}));
    EXPECT_EQ(reglages.s("Moteur"), "ecosia");
    EXPECT_EQ(service.date, 1000);
    EXPECT_EQ(synchro->etat(), maintenant());
}

// Ours is newer, and pushing it fails: the line says so, not "Synchronisé".
TEST_F(SynchronisationTest, EnvoiQuiEchoueApresLeTirageSeVoit) {
    const struct {
        const char* nom;
        std::optional<ReponseCompte> reponse;  // none: no token at the push
        const char* ligne;
    } cas[] = {
        {"500", ReponseCompte{500, std::nullopt}, kSynchroImpossible},
        {"deconnecte entre-temps", std::nullopt, kSynchroConnexion},
        {"sans reponse", ReponseCompte{0, std::nullopt}, kSynchroImpossible},
        {"envoye", ReponseCompte{200, json::object()}, nullptr},
        {"403", ReponseCompte{403, json{{"error", "jeton"}}}, kSynchroImpossible},
    };
    reglages.poser("SynchroDate", 1000);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        compte.appels.clear();
        changer("Synchro", true);
        ASSERT_TRUE(compte.repondreJeton(kJeton));
        laisser();
        ASSERT_TRUE(compte.repondre({200, json{{"date", 5}, {"donnees", {{"Moteur", "qwant"}}}}}));
        laisser();
        ASSERT_TRUE(compte.repondreJeton(c.reponse ? std::optional<std::string>(kJeton) : std::nullopt));
        laisser();
        if (c.reponse) {
            ASSERT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT"}));
            changements = 0;
            ASSERT_TRUE(compte.repondre(*c.reponse));
            laisser();
            EXPECT_EQ(changements, 1);
        }
        EXPECT_EQ(synchro->etat(), c.ligne ? std::string(c.ligne) : maintenant());
        EXPECT_EQ(reglages.s("Moteur"), "google");
        avancer(1min);  // the next line differs from this one
    }
}

// A service whose clock runs days ahead does not win every pull until that day: ours goes
// out, and the service's dates decide.
TEST_F(SynchronisationTest, DateDistanteTropEnAvanceNeGagnePas) {
    const struct {
        const char* nom;
        std::chrono::hours avance;
        bool applique;
    } cas[] = {
        {"deux jours", 48h, false},
        {"dix ans", 87600h, false},
        {"une heure", 1h, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Reglages r{dossier() / (std::string(c.nom) + ".json")};
        r.poser("SynchroDate", millis() - 1000);
        Synchronisation s(horloge, &compte, r);
        compte.jetonAuto = kJeton;
        const std::int64_t distante =
            millis() + std::chrono::duration_cast<std::chrono::milliseconds>(c.avance).count();
        compte.serveur = [&](const CompteFactice::Appel& a) -> ReponseCompte {
            if (a.methode == "GET") return {200, json{{"date", distante}, {"donnees", {{"Moteur", "qwant"}}}}};
            return {409, json::object()};  // its date is later than ours
        };
        compte.appels.clear();
        s.synchroniser();
        laisser();
        EXPECT_EQ(r.s("Moteur"), c.applique ? "qwant" : "google");
        EXPECT_EQ(r.n("SynchroDate"), c.applique ? distante : millis() - 1000);
        if (c.applique) {
            EXPECT_EQ(methodes(), std::vector<std::string>{"GET"});
            EXPECT_EQ(s.etat(), maintenant());
        } else {
            // Pushed, refused, pulled once more, and no further.
            EXPECT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT", "GET"}));
            EXPECT_EQ(s.etat(), kSynchroImpossible);
        }
        compte.serveur = nullptr;
    }
}

// A refused push sets off one pull; that pull never pushes back.
struct CasRefus {
    const char* nom;
    bool autreMachine;  // the service got a newer profile between the pull and the push
    const char* moteur;
    bool synchronise;
    friend void PrintTo(const CasRefus& c, std::ostream* os) { *os << c.nom; }
};
class Refus : public SynchronisationTest, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(Refus, UnSeulTirageEnSuite) {
    const auto& c = GetParam();
    reglages.poser("SynchroDate", 1000);
    reglages.poser("Moteur", "ecosia");
    servir();
    service = {5, {{"Moteur", "qwant"}}, !c.autreMachine};
    if (c.autreMachine) service.avantEnvoi = [this] { service = {2000, {{"Moteur", "bing"}}}; };
    demarrer();
    avancer(3s);
    avancer(20s);
    EXPECT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT", "GET"}));
    EXPECT_EQ(reglages.s("Moteur"), c.moteur);
    EXPECT_EQ(synchro->etat(), c.synchronise ? maintenant() : std::string(kSynchroImpossible));
}

INSTANTIATE_TEST_SUITE_P(Services, Refus,
                         ::testing::Values(CasRefus{"service qui refuse tout", false, "ecosia", false},
                                           CasRefus{"profil plus recent entre-temps", true, "bing", true}));

TEST_F(SynchronisationTest, DeuxChangementsUnSeulEnvoi) {
    servir();
    demarrer();
    avancer(3s);
    ASSERT_EQ(methodes(), std::vector<std::string>{"GET"});
    avancer(1s);
    changer("Accent", "#3b82f6");
    avancer(2s);
    changer("Accent", "#22c55e");
    const auto second = horloge.maintenant();
    const auto date = millisecondes(second);
    EXPECT_EQ(reglages.n("SynchroDate"), date);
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
    EXPECT_EQ(synchro->etat(), ligneSynchronise(second + envoye));
}

// A push of our own that fails is quiet: the line stays, the pages are told all the same.
TEST_F(SynchronisationTest, EnvoiSeulQuiEchoueResteSilencieux) {
    servir();
    demarrer();
    avancer(3s);
    const std::string ligne = synchro->etat();
    ASSERT_EQ(ligne, maintenant());
    service.envoi = ReponseCompte{500, std::nullopt};
    avancer(60s);
    changer("Accent", "#3b82f6");
    changements = 0;
    avancer(10s);
    ASSERT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT"}));
    EXPECT_EQ(synchro->etat(), ligne);
    EXPECT_EQ(changements, 1);
}

TEST_F(SynchronisationTest, ChangementHorsProfilNiDateNiEnvoi) {
    servir();
    demarrer();
    avancer(3s);
    changer("DechargementMinutes", 7);
    changer("Moteur", "altavista");  // refused: the profile is the same
    avancer(20s);
    EXPECT_EQ(reglages.n("DechargementMinutes"), 7);
    EXPECT_EQ(reglages.n("SynchroDate"), 0);
    EXPECT_EQ(methodes(), std::vector<std::string>{"GET"});
}

TEST_F(SynchronisationTest, ProfilAdopteNiDateNiEnvoi) {
    servir();
    demarrer();
    avancer(3s);
    reglages.poser("Raccourcis", kSites.dump());
    synchro->profilAdopte();
    synchro->profilChange();
    avancer(20s);
    EXPECT_EQ(reglages.n("SynchroDate"), 0);
    EXPECT_EQ(methodes(), std::vector<std::string>{"GET"});
}

TEST_F(SynchronisationTest, SynchroEteinte) {
    reglages.poser("Synchro", false);
    servir();
    demarrer();
    avancer(3s);
    // A change is still dated, but goes nowhere.
    changer("Accent", "#3b82f6");
    EXPECT_GT(reglages.n("SynchroDate"), 0);
    avancer(30s);
    EXPECT_EQ(compte.lectures, 0);
    EXPECT_TRUE(compte.appels.empty());
    EXPECT_EQ(synchro->etat(), "");

    // The pull at 3 s was an attempt all the same: the next falls 600 s after it, not sooner.
    reglages.poser("Synchro", true);
    avancer(570s);  // 603 s
    EXPECT_EQ(compte.lectures, 0);
    avancer(5s);
    EXPECT_EQ(methodes(), (std::vector<std::string>{"GET", "PUT"}));  // ours is newer
}

// The object goes (or stops) while the account has not answered: what comes back later finds
// nothing to touch.
struct CasFin {
    const char* nom;
    bool pendantAppel;  // else while the token is read
    bool detruit;       // else stopped
    friend void PrintTo(const CasFin& c, std::ostream* os) { *os << c.nom; }
};
class FinPendantLeTirage : public SynchronisationTest, public ::testing::WithParamInterface<CasFin> {};

TEST_P(FinPendantLeTirage, RienNEstTouche) {
    const auto& c = GetParam();
    demarrer();
    avancer(3s);
    ASSERT_EQ(compte.lecturesEnAttente(), 1u);
    if (c.pendantAppel) {
        ASSERT_TRUE(compte.repondreJeton(kJeton));
        laisser();
        ASSERT_EQ(compte.appelsEnAttente(), 1u);
    }
    if (c.detruit) {
        synchro.reset();
    } else {
        synchro->arreter();
    }
    if (c.pendantAppel) {
        ASSERT_TRUE(compte.repondre({200, json{{"date", 5}, {"donnees", {{"Moteur", "bing"}, {"Accent", "#3b82f6"}}}}}));
    } else {
        ASSERT_TRUE(compte.repondreJeton(kJeton));
    }
    laisser();
    avancer(700s);
    EXPECT_EQ(compte.appels.size(), c.pendantAppel ? 1u : 0u);
    EXPECT_EQ(compte.lectures, 1);
    EXPECT_EQ(reglages.s("Moteur"), "google");
    EXPECT_EQ(reglages.n("SynchroDate"), 0);
    EXPECT_EQ(DA::triplet(DA::teintes(reglages).braise), "229, 56, 74");
    EXPECT_EQ(changements, 0);
    if (synchro) {
        EXPECT_EQ(synchro->etat(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Etapes, FinPendantLeTirage,
                         ::testing::Values(CasFin{"jeton, detruite", false, true}, CasFin{"appel, detruite", true, true},
                                           CasFin{"jeton, arretee", false, false}, CasFin{"appel, arretee", true, false}));

// A slow account: the ticks and a second request do not stack pulls.
TEST_F(SynchronisationTest, UnSeulTirageEnVol) {
    demarrer();
    avancer(3s);
    ASSERT_EQ(compte.lectures, 1);
    changer("Synchro", true);
    avancer(700s);
    EXPECT_EQ(compte.lectures, 1);
    ASSERT_TRUE(compte.repondreJeton(kJeton));
    laisser();
    changer("Synchro", true);
    EXPECT_EQ(compte.lectures, 1);
    ASSERT_TRUE(compte.repondre({200, json{{"date", 0}}}));
    laisser();
    EXPECT_EQ(synchro->etat(), maintenant());
    changer("Synchro", true);  // free again
    EXPECT_EQ(compte.lectures, 2);
}

}  // namespace
}  // namespace sorvenia::test
