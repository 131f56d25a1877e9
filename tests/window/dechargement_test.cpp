// Hidden tabs lose their web view after the set delay; studio mode shortens it while a music
// application runs.

#include <functional>

#include "window/banc_onglets.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;
using Dechargement = BancOnglets;

TEST_F(Dechargement, OngletCacheDechargeApresLeDelai) {
    reglages.poser("DechargementMinutes", 10);
    onglets.demarrerEntretien();
    ouvrirSites(3);           // tab 2 shown; tabs 0 and 1 hidden now
    VueWeb* v0 = &vue(0);
    horloge.avancer(600s);    // exactly the delay: still loaded
    EXPECT_EQ(onglets.decrire(), "0 1 2*");
    horloge.avancer(5s);      // the next tick
    EXPECT_EQ(onglets.decrire(), "0u 1u 2*");
    EXPECT_FALSE(fabrique.vivante(v0));  // the view is really gone
    EXPECT_EQ(onglet(0).url, "https://site0.test/");
    EXPECT_EQ(onglet(0).vue, nullptr);
    EXPECT_EQ(hote.placees.size(), 1u);

    // Shown again: a new view loads the address.
    onglets.activer(onglet(0));
    EXPECT_EQ(onglets.decrire(), "0* 1u 2");
    EXPECT_EQ(vue(0).chargements, std::vector<std::string>{"https://site0.test/"});
}

TEST_F(Dechargement, LOngletActifNEstJamaisDecharge) {
    onglets.demarrerEntretien();
    ouvrirSites(1);
    onglet(0).cacheDepuis = horloge.maintenant() - 24h;  // however old
    horloge.avancer(30min);
    EXPECT_EQ(onglets.decrire(), "0*");
}

TEST_F(Dechargement, ZeroMinuteNeDechargeRienMaisCherchePourtantLeStudio) {
    reglages.poser("DechargementMinutes", 0);
    onglets.demarrerEntretien();
    ouvrirSites(2);
    horloge.avancer(2h);
    EXPECT_EQ(onglets.decrire(), "0 1*");
    EXPECT_GT(applications.lectures, 0);
}

TEST_F(Dechargement, DelaiDemesureNeCassePas) {
    reglages.poser("DechargementMinutes", std::numeric_limits<std::int64_t>::max());
    ouvrirSites(2);
    for (int i = 0; i < 3; ++i) onglets.entretien();
    reglages.poser("DechargementMinutes", std::numeric_limits<std::int64_t>::max() / 60);
    for (int i = 0; i < 3; ++i) onglets.entretien();
    EXPECT_EQ(onglets.decrire(), "0 1*");
}

TEST_F(Dechargement, OngletRestaureJamaisMontreLaisseTel) {
    reglages.poser("Session", nlohmann::json::parse(
                                  R"([{"Url":"https://a.test/","Titre":"A"},{"Url":"https://b.test/","Titre":"B"}])"));
    reglages.poser("SessionActif", 1);
    ASSERT_TRUE(onglets.restaurerSession());
    onglets.demarrerEntretien();
    horloge.avancer(1h);
    EXPECT_EQ(onglets.decrire(), "0u 1*");
    EXPECT_EQ(onglet(0).titre, "A");
}

// Each hidden tab holds something unloading would lose, but one; once it lets go, the next
// tick unloads it.
TEST_F(Dechargement, CeQuiSePerdraitGardeLOngletCharge) {
    struct Cas {
        const char* nom;
        std::function<void(VueFactice&)> retenir;
        std::function<void(VueFactice&)> lacher;
    };
    TelechargementFactice* enCours = nullptr;
    TelechargementFactice* rate = nullptr;
    const Cas cas[] = {
        {"son", [](VueFactice& v) { v.son = true; }, [](VueFactice& v) { v.son = false; }},
        {"capture", [](VueFactice& v) { v.capte = true; }, [](VueFactice& v) { v.capte = false; }},
        {"téléchargement", [&](VueFactice& v) { enCours = &v.telecharger("a.zip"); },
         [&](VueFactice&) { enCours->terminer(); }},
        {"téléchargement échoué", [&](VueFactice& v) { rate = &v.telecharger("b.zip"); },
         [&](VueFactice&) { rate->echouer(); }},
        {"texte saisi", [](VueFactice& v) { v.saisie = true; }, [](VueFactice& v) { v.saisie = false; }},
        // Answers only when the question runs out of time.
        {"page muette", [](VueFactice& v) { v.muette = true; },
         [](VueFactice& v) { v.muette = false; }},
        {"rien", [](VueFactice&) {}, [](VueFactice&) {}},
    };
    const std::size_t n = std::size(cas);
    destination = [this](const std::string& nom) { return dossier / nom; };
    reglages.poser("DechargementMinutes", 1);
    onglets.demarrerEntretien();
    ouvrirSites(static_cast<int>(n) + 1);
    for (std::size_t i = 0; i < n; ++i) cas[i].retenir(vue(i));

    horloge.avancer(65s);
    vue(5).repondre(std::nullopt);  // the question's time-out
    EXPECT_EQ(onglets.decrire(), "0 1 2 3 4 5 6u 7*");
    EXPECT_EQ(vue(4).questionsPosees, 1);
    EXPECT_EQ(vue(0).questionsPosees, 0);  // what the view tells at once needs no question

    horloge.avancer(5s);  // kept tabs are looked at again
    EXPECT_EQ(onglets.decrire(), "0 1 2 3 4 5 6u 7*");
    EXPECT_EQ(vue(4).questionsPosees, 2);
    EXPECT_EQ(vue(5).questionsPosees, 2);
    vue(5).repondre(std::nullopt);

    for (std::size_t i = 0; i < n; ++i) {
        if (onglet(i).vue) cas[i].lacher(vue(i));
    }
    horloge.avancer(5s);
    EXPECT_EQ(onglets.decrire(), "0u 1u 2u 3u 4u 5u 6u 7*");
}

TEST_F(Dechargement, UneReponseTardiveNeDechargeQueLOngletToujoursCache) {
    reglages.poser("DechargementMinutes", 1);
    onglets.demarrerEntretien();
    ouvrirSites(4);  // tabs 0, 1, 2 hidden
    for (std::size_t i = 0; i < 3; ++i) vue(i).muette = true;
    horloge.avancer(65s);
    ASSERT_EQ(vue(0).questionsPosees, 1);
    horloge.avancer(5s);  // a question still out is not asked twice
    EXPECT_EQ(vue(0).questionsPosees, 1);

    // Tab 0 shown meanwhile; tab 1 shown and hidden again; tab 2 closed.
    VueFactice& v0 = vue(0);
    VueFactice& v1 = vue(1);
    VueFactice& v2 = vue(2);
    onglets.activer(onglet(0));
    onglets.activer(onglet(1));
    onglets.activer(onglet(3));
    onglets.fermer(onglet(2));
    v2.repondre(false);
    v0.repondre(false);
    v1.repondre(false);
    EXPECT_EQ(onglets.decrire(), "0 1 2*");

    // Both hidden over a minute again; a page that starts sound while being asked stays.
    v0.muette = false;
    horloge.avancer(65s);
    v1.son = true;
    v1.repondre(false);
    EXPECT_EQ(onglets.decrire(), "0u 1 2*");
}

TEST_F(Dechargement, TelechargementRefuseOuPlusLongQueSonOnglet) {
    reglages.poser("DechargementMinutes", 1);
    onglets.demarrerEntretien();
    ouvrirSites(3);
    vue(0).telecharger("refuse.zip");  // no destination: it never runs
    destination = [this](const std::string& nom) { return dossier / nom; };
    auto& t = vue(1).telecharger("long.zip");
    horloge.avancer(65s);
    EXPECT_EQ(onglets.decrire(), "0u 1 2*");
    EXPECT_EQ(onglet(1).telechargements, 1);

    onglets.fermer(onglet(1));  // the download goes on without its tab
    t.terminer();
    EXPECT_EQ(hote.notices.back(), "Téléchargement terminé, dans Téléchargements.");
}

TEST_F(Dechargement, StudioCubase) {
    applications.noms = {"Terminal", "Cubase 13", "Firefox"};
    onglets.demarrerEntretien();
    ouvrirSites(2);
    horloge.avancer(5s);  // odd tick: no scan
    EXPECT_EQ(applications.lectures, 0);
    horloge.avancer(5s);
    EXPECT_EQ(onglets.dawOuvert(), "Cubase");
    EXPECT_TRUE(onglets.studioActif());
    EXPECT_EQ(hote.majStudios, 1);
    EXPECT_EQ(hote.envoisEtat, 1);
    EXPECT_EQ(hote.notices, std::vector<std::string>{
        "Mode Studio : Cubase est ouvert, les onglets cachés se libèrent vite pour lui laisser la machine."});
    horloge.avancer(1min);  // found again: nothing more
    EXPECT_EQ(hote.notices.size(), 1u);
    EXPECT_EQ(hote.majStudios, 1);
    // Two minutes now, not ten.
    horloge.avancer(65s);
    EXPECT_EQ(onglets.decrire(), "0u 1*");

    onglets.montrerStudio();  // the button tells it again
    EXPECT_EQ(hote.notices.size(), 2u);
}

TEST_F(Dechargement, StudioCoupeOuApplicationFermee) {
    applications.noms = {"Bitwig Studio"};
    onglets.demarrerEntretien();
    horloge.avancer(10s);
    ASSERT_EQ(onglets.dawOuvert(), "Bitwig Studio");

    reglages.poser("ModeStudio", false);
    EXPECT_FALSE(onglets.studioActif());
    horloge.avancer(10s);
    EXPECT_EQ(onglets.dawOuvert(), std::nullopt);
    EXPECT_EQ(hote.majStudios, 2);
    EXPECT_EQ(hote.notices.size(), 1u);  // none on the way out
    onglets.montrerStudio();
    EXPECT_EQ(hote.notices.size(), 1u);

    reglages.poser("ModeStudio", true);  // back on while it runs: told again
    horloge.avancer(10s);
    EXPECT_EQ(hote.notices.size(), 2u);
    applications.noms.clear();
    horloge.avancer(10s);
    EXPECT_EQ(onglets.dawOuvert(), std::nullopt);
    EXPECT_EQ(hote.notices.size(), 2u);
}

TEST(Studio, TrouverDaw) {
    struct Cas {
        std::vector<std::string> applications;
        std::optional<std::string> attendu;
    };
    const Cas cas[] = {
        {{"Logic Pro X"}, "Logic Pro"},
        {{"Ableton Live 12 Suite"}, "Ableton Live"},
        {{"Live"}, "Ableton Live"},
        {{"Livebox"}, std::nullopt},
        {{"live"}, std::nullopt},
        {{"cubase"}, std::nullopt},  // case matters
        {{"Finder", "Live", "Logic Pro"}, "Ableton Live"},
        {{"Logic Pro", "Live"}, "Logic Pro"},
        {{"", "REAPER"}, "REAPER"},
        {{"GarageBand"}, "GarageBand"},
        {{"Reason 12"}, "Reason"},
        {{}, std::nullopt},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(trouverDaw(c.applications), c.attendu)
            << testing::PrintToString(c.applications);
    }
}

}  // namespace
}  // namespace sorvenia::test
