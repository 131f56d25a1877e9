// The saved session: which tabs are saved, how they come back, and that a crash between two
// saves leaves the last complete one.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "window/banc_onglets.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;
using Session = BancOnglets;

TEST_F(Session, SeulsLesOngletsWebSontSauves) {
    onglets.ouvrir(accueil);
    onglets.ouvrir("https://a.test/");
    vue(1).poserTitre("A");
    onglets.ouvrir(pageParametres);
    onglets.ouvrir("https://b.test/");
    onglets.ouvrir(std::nullopt);  // no address yet
    onglets.activer(onglet(3));

    onglets.sauverSession();
    Reglages relu(reglages.fichier());
    EXPECT_EQ(relu.valeurs()["Session"], json::parse(R"([{"Url":"https://a.test/","Titre":"A"},
                                                       {"Url":"https://b.test/","Titre":"Nouvel onglet"}])"));
    EXPECT_EQ(relu.n("SessionActif"), 1);

    onglets.activer(onglet(2));  // the settings page is not saved
    onglets.sauverSession();
    EXPECT_EQ(Reglages(reglages.fichier()).n("SessionActif"), 0);
}

TEST_F(Session, LesIdentifiantsDesAdressesNeSontPasSauves) {
    onglets.ouvrir("https://alice:secret@a.test:8443/x?q=1#f");
    vue(0).poserTitre("A");
    onglets.ouvrir("http://bob:pw@b.test/");  // untitled: its title is its address
    onglet(1).titre = "http://bob:pw@b.test/";
    onglets.sauverSession();
    EXPECT_EQ(Reglages(reglages.fichier()).valeurs()["Session"],
              json::parse(R"([{"Url":"https://a.test:8443/x?q=1#f","Titre":"A"},
                              {"Url":"http://b.test/","Titre":"http://b.test/"}])"));
    EXPECT_EQ(onglet(0).url, "https://alice:secret@a.test:8443/x?q=1#f");  // the page keeps them
}

TEST_F(Session, RestaurerCreeDesOngletsDecharges) {
    struct Cas {
        const char* session;
        json actif;
        const char* attendu;
    };
    const Cas cas[] = {
        {R"([{"Url":"https://a.test/","Titre":"A"},{"Url":"https://b.test/","Titre":"B"}])", 7, "0u 1*"},
        {R"([{"Url":"https://a.test/","Titre":"A"},{"Url":"https://b.test/","Titre":"B"}])", -3, "0* 1u"},
        {R"([{"Url":"https://a.test/","Titre":"A"},{"Url":"https://b.test/","Titre":"B"}])", "x", "0* 1u"},
        {R"([{"Url":"https://a.test/","Titre":"A"},{"Url":"https://b.test/","Titre":"B"}])", nullptr, "0* 1u"},
        {R"([{"Url":"https://a.test/"},{"Url":"https://b.test/"},{"Url":"https://c.test/"}])", 1.9, "0u 1* 2u"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.session + std::string(" / ") + c.actif.dump());
        while (!onglets.onglets().empty()) onglets.fermer(onglet(0));
        const auto vuesAvant = fabrique.creees;
        reglages.poser("Session", json::parse(c.session));
        reglages.poser("SessionActif", c.actif);
        ASSERT_TRUE(onglets.restaurerSession());
        EXPECT_EQ(onglets.decrire(), c.attendu);
        EXPECT_EQ(fabrique.creees, vuesAvant + 1);  // only the shown tab loads
        EXPECT_EQ(dynamic_cast<VueFactice&>(*onglets.actif()->vue).chargements,
                  std::vector<std::string>{onglets.actif()->url});
    }
}

TEST_F(Session, TitresEtAdressesManquants) {
    reglages.poser("Session", json::parse(R"([{"Url":"https://a.test/"},{"Titre":"Sans adresse"},{"Url":3,"Titre":4}])"));
    reglages.poser("SessionActif", 1);
    ASSERT_TRUE(onglets.restaurerSession());
    EXPECT_EQ(onglet(0).titre, "https://a.test/");  // no title: its address
    EXPECT_EQ(onglet(1).url, "");
    EXPECT_EQ(onglet(1).titre, "Sans adresse");
    EXPECT_EQ(vue(1).chargements, std::vector<std::string>{accueil});  // no address: home
    EXPECT_EQ(onglet(2).url, "");
    EXPECT_EQ(onglet(2).titre, "");
}

TEST_F(Session, FormeInvalideNeRestaureRien) {
    for (const char* session : {R"([])", R"({"Url":"https://a.test/"})", R"("texte")",
                                R"([{"Url":"https://a.test/"}, 3])", R"(null)"}) {
        SCOPED_TRACE(session);
        reglages.poser("Session", json::parse(session));
        EXPECT_FALSE(onglets.restaurerSession());
        EXPECT_TRUE(onglets.onglets().empty());
    }
}

TEST_F(Session, RestaurerDitChaqueOngletPuisLActif) {
    ouvrirSites(1);
    hote.changements.clear();
    reglages.poser("Session", json::parse(R"([{"Url":"https://a.test/"},{"Url":"https://b.test/"}])"));
    reglages.poser("SessionActif", 0);
    ASSERT_TRUE(onglets.restaurerSession());
    EXPECT_EQ(hote.changements, (std::vector<std::string>{"insere 1", "insere 2", "active 1"}));
}

TEST_F(Session, LesOngletsRestauresMontrentLIconeQueLeMoteurGarde) {
    auto icone = [](int cote) {
        auto i = std::make_shared<ImageIcone>();
        i->largeur = i->hauteur = cote;
        i->pixels.assign(static_cast<std::size_t>(cote * cote), 0xff000000u);
        return IconeSite(i);
    };
    reglages.poser("Session", json::parse(R"([{"Url":"https://a.test/"},{"Url":"https://b.test/"},
                                              {"Url":"https://c.test/"},{"Url":"sorvenia://accueil/index.html"}])"));
    reglages.poser("SessionActif", 0);
    ASSERT_TRUE(onglets.restaurerSession());
    std::vector<std::string> demandees;
    for (const auto& q : fabrique.questionsIcones) demandees.push_back(q.first);
    // Every web tab asks, the internal page never.
    EXPECT_EQ(demandees, (std::vector<std::string>{"https://a.test/", "https://b.test/", "https://c.test/"}));

    const IconeSite a = icone(16), b = icone(32), parLaVue = icone(8);
    fabrique.icones["https://a.test/"] = a;
    fabrique.icones["https://b.test/"] = b;
    fabrique.icones["https://c.test/"] = b;
    vue(0).poserIcone(parLaVue);  // the shown tab's page told first: its own icon stays
    onglet(2).url = "https://ailleurs.test/";  // went elsewhere meanwhile: the answer is stale
    hote.changements.clear();
    for (const char* p : {"https://a.test/", "https://b.test/", "https://c.test/"}) fabrique.repondreIcone(p);
    EXPECT_EQ(onglet(0).icone, parLaVue);
    EXPECT_EQ(onglet(1).icone, b);
    EXPECT_EQ(onglet(2).icone, nullptr);
    EXPECT_EQ(hote.changements, std::vector<std::string>{"modifie 1 icone"});
}

TEST_F(Session, UnOngletJamaisMontreEstResauveTelQuel) {
    reglages.poser("Session", json::parse(R"([{"Url":"https://a.test/","Titre":"A"},{"Url":"https://b.test/","Titre":"B"}])"));
    reglages.poser("SessionActif", 1);
    ASSERT_TRUE(onglets.restaurerSession());
    onglets.sauverSession();
    EXPECT_EQ(Reglages(reglages.fichier()).valeurs()["Session"],
              json::parse(R"([{"Url":"https://a.test/","Titre":"A"},{"Url":"https://b.test/","Titre":"B"}])"));
}

TEST_F(Session, FermerLeDernierOngletLaisseUneSessionVide) {
    ouvrirSites(1);
    onglets.fermer(onglet(0));
    onglets.sauverSession();
    Reglages relu(reglages.fichier());
    EXPECT_EQ(relu.valeurs()["Session"], json::array());
    EXPECT_EQ(relu.n("SessionActif"), 0);
}

// A process that saves its session over and over is killed at random moments: whatever it was
// doing, the file holds one whole session, never a torn one.
TEST_F(Session, UnPlantageEntreDeuxSauvegardesGardeLaDerniere) {
    const auto fichier = reglages.fichier();
    ouvrirSites(3);
    onglets.sauverSession();
    int changees = 0;  // sessions written by a child
    for (int essai = 0; essai < 20; ++essai) {
        // The child says when its first save is done, so that each one gets to save however
        // slow the build; the kill then lands at a random point of the later saves.
        int tube[2];
        ASSERT_EQ(::pipe(tube), 0);
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0) {
            ::close(tube[0]);
            for (int i = 0;; ++i) {
                onglet(i % 3).titre = std::string(static_cast<std::size_t>(500 + i % 3000), 'x');
                onglets.sauverSession();
                if (i == 0) {
                    [[maybe_unused]] const auto n = ::write(tube[1], "x", 1);
                    ::close(tube[1]);
                }
            }
        }
        ::close(tube[1]);
        pollfd attente{tube[0], POLLIN, 0};
        EXPECT_EQ(::poll(&attente, 1, 30000), 1) << "essai " << essai;
        ::close(tube[0]);
        ::usleep(static_cast<useconds_t>(essai * 700));
        ::kill(enfant, SIGKILL);
        ::waitpid(enfant, nullptr, 0);

        Reglages relu(fichier);
        const auto& session = relu.valeurs()["Session"];
        ASSERT_TRUE(session.is_array()) << "essai " << essai;
        ASSERT_EQ(session.size(), 3u) << "essai " << essai;
        for (const auto& e : session) ASSERT_TRUE(e["Titre"].is_string());
        if (session[0]["Titre"].get<std::string>().starts_with("x")) ++changees;

        Onglets fenetre(Services{fabrique, relu, horloge, studio, historique, {}, {}, {}});
        ASSERT_TRUE(fenetre.restaurerSession());
        EXPECT_EQ(fenetre.decrire(), "0u 1u 2*");
    }
    EXPECT_EQ(changees, 20);
}

}  // namespace
}  // namespace sorvenia::test
