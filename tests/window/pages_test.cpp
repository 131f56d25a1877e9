// A tab follows its page: title, address, loading state, finished visits, pop-ups, pages
// closing themselves, downloads.

#include "window/banc_onglets.hpp"

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;
using Pages = BancOnglets;

TEST_F(Pages, LOngletSuitLaPage) {
    ouvrirSites(2);
    auto& v = vue(1);
    const int avant = hote.affichages;
    v.poserTitre("Site un");
    v.poserAdresse("https://site1.test/page");
    v.poserChargement(true);
    EXPECT_EQ(onglet(1).titre, "Site un");
    EXPECT_EQ(onglet(1).url, "https://site1.test/page");
    EXPECT_TRUE(onglet(1).charge);
    EXPECT_EQ(hote.affichages, avant + 3);  // the active tab refreshes the window each time

    // An empty title keeps the last one; no address keeps the last one.
    v.poserTitre("");
    v.poserAdresse(std::nullopt);
    EXPECT_EQ(onglet(1).titre, "Site un");
    EXPECT_EQ(onglet(1).url, "https://site1.test/page");
}

TEST_F(Pages, UnOngletCacheNeRafraichitPasLaFenetre) {
    ouvrirSites(2);
    const int avant = hote.affichages;
    const int redessinsAvant = hote.redessins;
    vue(0).poserTitre("Caché");
    vue(0).poserChargement(true);
    EXPECT_EQ(hote.affichages, avant);
    EXPECT_EQ(hote.redessins, redessinsAvant + 2);  // the strip shows every tab
    vue(0).poserHistorique(true, false);           // its back/forward state is not shown either
    EXPECT_EQ(hote.affichages, avant);
    vue(1).poserHistorique(true, false);
    EXPECT_EQ(hote.affichages, avant + 1);
}

TEST_F(Pages, UnNouvelOngletGardeSonTitreSiLaPageNEnAPas) {
    onglets.ouvrir(std::nullopt);
    vue(0).poserTitre("");
    EXPECT_EQ(onglet(0).titre, "Nouvel onglet");
}

TEST_F(Pages, VisiteEnregistreeApresUneSecondeEtDemie) {
    ouvrirSites(1);
    vue(0).visiter("https://site0.test/", "Zéro");
    horloge.avancer(1499ms);
    EXPECT_TRUE(visites.empty());
    horloge.avancer(1ms);
    ASSERT_EQ(visites.size(), 1u);
    EXPECT_EQ(visites[0], (std::pair<std::string, std::string>{"https://site0.test/", "Zéro"}));
}

TEST_F(Pages, VisiteNonEnregistree) {
    struct Cas {
        const char* nom;
        std::function<void(BancOnglets&)> apresChargement;
        const char* adresse;
    };
    const Cas cas[] = {
        {"redirigée", [](BancOnglets& b) { b.vue(0).poserAdresse("https://ailleurs.test/"); },
         "https://site0.test/"},
        {"page interne", [](BancOnglets&) {}, "sorvenia://accueil/index.html"},
        {"onglet déchargé", [](BancOnglets& b) {
             b.onglets.ouvrir("https://x.test/");
             b.onglets.decharger(b.onglet(0));
         }, "https://site0.test/"},
        {"chargement suivant échoué", [](BancOnglets& b) {
             b.vue(0).demarrerChargement("https://mort.test/");
             b.vue(0).poserChargement(false);
             b.vue(0).finir();
         }, "https://site0.test/"},
        {"onglet fermé", [](BancOnglets& b) {
             b.onglets.ouvrir("https://x.test/");
             b.onglets.fermer(b.onglet(0));
         }, "https://site0.test/"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        while (!onglets.onglets().empty()) onglets.fermer(onglet(0));
        visites.clear();
        ouvrirSites(1);
        vue(0).visiter(c.adresse, "Titre");
        c.apresChargement(*this);
        horloge.avancer(2s);
        EXPECT_TRUE(visites.empty()) << visites.front().first;
    }
}

TEST_F(Pages, DeuxChargementsRapprochesComptentChacun) {
    ouvrirSites(1);
    vue(0).visiter("https://a.test/", "A");
    horloge.avancer(500ms);
    vue(0).visiter("https://b.test/", "B");
    horloge.avancer(2s);
    ASSERT_EQ(visites.size(), 1u);  // A was left within 1.5 s
    EXPECT_EQ(visites[0].first, "https://b.test/");
}

TEST_F(Pages, PopupADroiteDeSonOuvreur) {
    ouvrirSites(5);
    onglets.activer(onglet(2));
    auto& ouvreur = vue(2);
    VueWeb* nouvelle = ouvreur.ouvrirPopup();
    ASSERT_NE(nouvelle, nullptr);
    EXPECT_EQ(onglets.decrire(), "0 1 2 3* 4 5");
    EXPECT_EQ(onglet(3).vue.get(), nouvelle);
    EXPECT_EQ(vue(3).apparentee, &ouvreur);    // made for the engine to load into
    EXPECT_TRUE(vue(3).chargements.empty());  // the engine loads it, not us
    EXPECT_EQ(hote.visible, nouvelle);
}

TEST_F(Pages, PopupRefuseeSansVue) {
    ouvrirSites(1);
    auto& v = vue(0);
    fabrique.refuser = true;
    EXPECT_EQ(v.ouvrirPopup(), nullptr);
}

// One window per press of the user's: the rest asked in answer to the same press are refused
// before any view is made for them.
TEST_F(Pages, UneFenetreParGeste) {
    ouvrirSites(1);
    auto& v = vue(0);
    const std::uint64_t clic = v.toucher();
    ASSERT_NE(v.ouvrirPopup({clic}), nullptr);
    for (int i = 0; i < 199; ++i) EXPECT_EQ(v.ouvrirPopup({clic}), nullptr);
    EXPECT_EQ(fabrique.creees, 2u);
    EXPECT_EQ(onglets.decrire(), "0 1*");

    struct Cas {
        const char* quoi;
        std::optional<std::uint64_t> geste;
        bool accepte;
    };
    const std::uint64_t autre = v.toucher();
    const Cas cas[] = {
        {"a later press", autre, true},
        {"that press again", autre, false},
        {"the press before it", clic, false},
        {"a gesture the view never saw", 0, false},
        {"no gesture: the engine, which refuses those itself, passed it on", std::nullopt, true},
    };
    for (const Cas& c : cas) EXPECT_EQ(v.ouvrirPopup({c.geste}) != nullptr, c.accepte) << c.quoi;
}

TEST_F(Pages, LaPageQuiSeFermeFermeSonOnglet) {
    ouvrirSites(3);
    VueWeb* v = &vue(1);
    vue(1).fermerPage();  // freed after its own notice has returned
    EXPECT_EQ(onglets.onglets().size(), 2u);
    EXPECT_TRUE(fabrique.vivante(v));
    horloge.avancer(0ms);
    EXPECT_FALSE(fabrique.vivante(v));
    EXPECT_EQ(onglets.decrire(), "0 1*");
}

TEST_F(Pages, LaDernierePageQuiSeFermeFermeLaFenetre) {
    ouvrirSites(1);
    vue(0).fermerPage();
    EXPECT_EQ(hote.fermetures, 1);
}

TEST_F(Pages, TelechargementAnnonceEtTermine) {
    DossierTemp telechargements;
    destination = [&](const std::string& nom) {
        return std::optional{telechargements.chemin() / (nom + ".x")};
    };
    ouvrirSites(1);
    auto& t = vue(0).telecharger("rapport.pdf");
    EXPECT_EQ(t.reponse, (telechargements.chemin() / "rapport.pdf.x").string());
    EXPECT_EQ(hote.notices, std::vector<std::string>{"Téléchargement : rapport.pdf.x"});
    t.terminer();
    EXPECT_EQ(hote.notices.back(), "Téléchargement terminé, dans Téléchargements.");
}

TEST_F(Pages, TelechargementRefuseOuEchoue) {
    ouvrirSites(1);
    auto& refuse = vue(0).telecharger("a.zip");  // no Downloads folder: refused, no notice
    EXPECT_EQ(refuse.reponse, std::nullopt);
    EXPECT_TRUE(hote.notices.empty());

    destination = [](const std::string& nom) { return std::optional{std::filesystem::path("/t") / nom}; };
    auto& echoue = vue(0).telecharger("b.zip", 1);  // a press: the page's second starts too
    echoue.echouer();
    EXPECT_EQ(hote.notices, std::vector<std::string>{"Téléchargement : b.zip"});
}

// A page cannot fill the Downloads folder on its own: a press starts one download, the first
// the page starts by itself goes too, the rest wait for the user's "Autoriser".
TEST_F(Pages, TelechargementsAutomatiquesAttendentLAccord) {
    using namespace std::chrono_literals;
    destination = [](const std::string& nom) { return std::optional{std::filesystem::path("/t") / nom}; };
    ouvrirSites(2);
    auto& v = vue(1);
    const std::string demande = "Cette page veut télécharger d'autres fichiers. [Autoriser]";

    auto& clic = v.telecharger("clic.zip", 5);  // the user's press
    EXPECT_TRUE(clic.repondu);
    EXPECT_TRUE(v.telecharger("auto1.zip").repondu);    // the page's first on its own
    auto& a2 = v.telecharger("auto2.zip");
    auto& a3 = v.telecharger("auto3.zip");
    auto& meme = v.telecharger("meme-clic.zip", 5);     // a press starts one download only
    EXPECT_FALSE(a2.repondu || a3.repondu || meme.repondu);
    EXPECT_EQ(hote.noticesAction, std::vector<std::string>{demande});  // asked once
    EXPECT_EQ(onglet(1).telechargements, 5);  // waiting ones keep their tab loaded
    // News of the others does not push the question off the screen.
    const auto notices = hote.notices.size();
    EXPECT_TRUE(v.telecharger("autre-clic.zip", 6).repondu);
    clic.terminer();
    EXPECT_EQ(hote.notices.size(), notices);
    EXPECT_EQ(hote.noticesAction.size(), 3u);

    // The notice has gone away unanswered: a later request asks again.
    horloge.avancer(10s);
    auto& a4 = v.telecharger("auto4.zip");
    EXPECT_EQ(hote.noticesAction.size(), 4u);

    hote.action();
    const std::pair<TelechargementFactice*, const char*> attendus[] = {
        {&a2, "/t/auto2.zip"}, {&a3, "/t/auto3.zip"}, {&meme, "/t/meme-clic.zip"}, {&a4, "/t/auto4.zip"}};
    for (const auto& [t, chemin] : attendus) EXPECT_EQ(t->reponse, chemin);
    EXPECT_TRUE(v.telecharger("auto5.zip").repondu);  // allowed for the rest of the page

    // Another page starts afresh; what still waits when the tab closes is refused.
    v.chargementEngage.emit();
    EXPECT_TRUE(v.telecharger("neuf1.zip").repondu);
    auto& enAttente = v.telecharger("neuf2.zip");
    EXPECT_FALSE(enAttente.repondu);
    onglets.fermer(onglet(1));
    EXPECT_TRUE(enAttente.repondu);
    EXPECT_EQ(enAttente.reponse, std::nullopt);

    // A page changing under a waiting download refuses it too.
    auto& w = vue(0);
    w.telecharger("x1.zip");
    auto& x2 = w.telecharger("x2.zip");
    w.chargementEngage.emit();
    EXPECT_TRUE(x2.repondu);
    EXPECT_EQ(x2.reponse, std::nullopt);
}

TEST_F(Pages, TelechargementQuiSurvitALaFenetre) {
    destination = [](const std::string& nom) { return std::optional{std::filesystem::path("/t") / nom}; };
    TelechargementFactice* t = nullptr;
    {
        Onglets autre(Services{fabrique, reglages, horloge, studio, historique, {}, {},
                               [this](const std::string& n) { return destination(n); }});
        autre.ouvrir("https://a.test/");
        auto& v = dynamic_cast<VueFactice&>(*autre.onglets()[0]->vue);
        t = &v.telecharger("a.zip");
        autre.libererVues();
    }
    EXPECT_EQ(t->demarrer("a.zip"), std::nullopt);  // the window is gone: refused quietly
    t->terminer();                                  // nothing to tell, nothing touched
}

}  // namespace
}  // namespace sorvenia::test
