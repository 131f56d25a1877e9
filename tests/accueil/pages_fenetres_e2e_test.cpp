// The shipped pages driven through their own controls in real windows: what the user does on
// a page reaches the settings file, the history and the other windows' pages.

#include <gtest/gtest.h>
#include <gtkmm/init.h>

#include "engine/moteur.hpp"
#include "history/historique.hpp"
#include "platform/applications.hpp"
#include "platform/horloge_glib.hpp"
#include "settings/da.hpp"
#include "support/webkit_banc.hpp"
#include "window/fenetre.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class PagesFenetresE2e : public test::BancWebkit {
protected:
    PagesFenetresE2e() {
        Gtk::init_gtkmm_internals();
        Historique::redefinir();
        moteur_ = std::make_unique<Moteur>(reglages(), [this] {
            const auto& t = fenetres_.toutes();
            return std::vector<DestinatairePont*>(t.begin(), t.end());
        });
    }
    ~PagesFenetresE2e() override {
        fenetres_.detruireToutes();
        laisserTourner(100ms);
        DA::accent("#e5384a");
        Historique::redefinir();
    }

    // A window on `adresse`, its page loaded.
    VueWeb& fenetre(const std::string& adresse, Fenetre** sortie = nullptr) {
        Services services{moteur_->fabrique(), reglages(), horlogeSysteme(), studio_, {}, {}};
        services.pages.majScripts = [this] { moteur_->majScripts(); };
        auto& f = fenetres_.creer({adresse}, services);
        f.present();
        if (sortie) *sortie = &f;
        auto& onglet = *f.onglets().onglets()[0];
        EXPECT_TRUE(attendre([&] { return onglet.vue && !onglet.charge; }));
        return *onglet.vue;
    }

    // Waits until the page's expression gives `attendu` (JSON text).
    bool vaut(VueWeb& vue, const std::string& expression, const std::string& attendu) {
        return attendre([&] { return evaluer(vue, "(function () { return (" + expression + "); })()") == attendu; });
    }

    DetecteurDaw studio_{applicationsBureau(), horlogeSysteme()};
    Fenetres fenetres_;
    std::unique_ptr<Moteur> moteur_;
};

TEST_F(PagesFenetresE2e, ReglagesChangesSurLaPageAtteignentLeFichierEtLAutreFenetre) {
    VueWeb& parametres = fenetre(Fenetre::pageParametres);
    VueWeb& accueil = fenetre(Fenetre::accueil);
    ASSERT_TRUE(vaut(parametres, "document.querySelectorAll('input[name=accent]').length", "9"));
    ASSERT_TRUE(vaut(accueil, "!!sorvenia.etat", "true"));

    ASSERT_TRUE(evaluer(parametres,
                        "document.querySelector('input[name=accent][value=\"#22c28a\"]').click();"
                        "document.querySelector('[data-cle=Bloqueur]').click();"
                        "var n = document.querySelector('[data-nombre=DechargementMinutes]'); n.value = '5000';"
                        "n.dispatchEvent(new Event('change')); 1"));
    auto fichier = [this] { return test::DossierTemp::lire(reglages().fichier()); };
    ASSERT_TRUE(attendre([&] {
        const std::string f = fichier();
        return f.find("\"Accent\": \"#22c28a\"") != std::string::npos && f.find("\"Bloqueur\": false") != std::string::npos &&
               f.find("\"DechargementMinutes\": 1440") != std::string::npos;
    })) << fichier();
    // Both pages take the new accent; the settings page shows what the browser kept.
    const std::string triplet = "\"" + DA::triplet(DA::braise()) + "\"";
    EXPECT_NE(triplet, "\"229, 56, 74\"");
    const std::string acc = "getComputedStyle(document.documentElement).getPropertyValue('--acc').trim()";
    EXPECT_TRUE(vaut(accueil, acc, triplet));
    EXPECT_TRUE(vaut(parametres, acc, triplet));
    EXPECT_TRUE(vaut(parametres, "[document.querySelector('[data-cle=Bloqueur]').checked,"
                                 " document.querySelector('[data-nombre=DechargementMinutes]').value,"
                                 " document.querySelector('input[name=accent]:checked').value]",
                     R"([false,"1440","#22c28a"])"));
}

TEST_F(PagesFenetresE2e, EtoileMontreLaPageSurLAccueil) {
    serveur_.page("/etoile.html", "text/html", "<!doctype html><title>Ma page favorite</title><p>bonjour");
    Fenetre* web = nullptr;
    fenetre(serveur_.adresse("/etoile.html"), &web);
    VueWeb& accueil = fenetre(Fenetre::accueil);
    ASSERT_TRUE(vaut(accueil, "!!sorvenia.etat", "true"));
    ASSERT_TRUE(attendre([&] { return web->onglets().actif()->titre == "Ma page favorite"; }));

    web->basculerFavori();
    const std::string noms = "Array.from(document.querySelectorAll('#tuiles .nom')).map(function (n) { return n.textContent; })";
    EXPECT_TRUE(vaut(accueil, noms + ".indexOf('Ma page favorite') >= 0", "true"));
    EXPECT_TRUE(vaut(accueil, "Array.from(document.querySelectorAll('#tuiles a.ouvrir')).some(function (a) {"
                              " return a.getAttribute('href') === '" + serveur_.adresse("/etoile.html") + "'; })",
                     "true"));

    // Clicked again, the star takes it off the home page.
    web->basculerFavori();
    EXPECT_TRUE(vaut(accueil, noms + ".indexOf('Ma page favorite') >= 0", "false"));
}

// A page with no title of its own after a titled one: the tab still shows the old title, the
// star names the tile after the host.
TEST_F(PagesFenetresE2e, EtoileSurUnePageSansTitreNommeeDApresLHote) {
    serveur_.page("/titree.html", "text/html", "<!doctype html><title>Page avec titre</title><p>un");
    serveur_.page("/muette.html", "text/html", "<!doctype html><p>deux");
    Fenetre* web = nullptr;
    VueWeb& vue = fenetre(serveur_.adresse("/titree.html", "sansnom.localhost"), &web);
    const Onglet& onglet = *web->onglets().actif();
    ASSERT_TRUE(attendre([&] { return onglet.titre == "Page avec titre"; }));
    const std::string muette = serveur_.adresse("/muette.html", "sansnom.localhost");
    ASSERT_TRUE(evaluer(vue, "location.href = '" + muette + "'; 1"));
    ASSERT_TRUE(attendre([&] { return onglet.url == muette && !onglet.charge; }));

    web->basculerFavori();
    const json ajoute = reglages().raccourcis().back();
    EXPECT_EQ(ajoute["url"], muette);
    EXPECT_EQ(ajoute["nom"], "sansnom.localhost");
}

// A list the browser does not store: the page gets the stored list back and shows it.
TEST_F(PagesFenetresE2e, AccueilRecoitLaListeQuandUneModificationEstRefusee) {
    const std::string stockee = R"([{"type":"site","nom":"A","url":"https://a.example/"}])";
    reglages().poser("Raccourcis", stockee);
    VueWeb& accueil = fenetre(Fenetre::accueil);
    ASSERT_TRUE(vaut(accueil, "!!sorvenia.etat", "true"));
    ASSERT_TRUE(evaluer(accueil, "window.__etats = 0; sorvenia.ecouter(function (m) { if (m.type === 'etat') window.__etats++; }); 1"));
    const std::string envois[] = {
        "{ type: 'raccourcis', liste: ['x'.repeat(1100000)] }",
        "{ type: 'raccourcis', liste: JSON.parse('['.repeat(17) + ']'.repeat(17)) }",
    };
    int attendus = 0;
    for (const std::string& envoi : envois) {
        ASSERT_TRUE(evaluer(accueil, "sorvenia.envoyer(" + envoi + "); 1"));
        EXPECT_TRUE(vaut(accueil, "window.__etats >= " + std::to_string(++attendus), "true")) << envoi.substr(0, 60);
        EXPECT_EQ(reglages().s("Raccourcis"), stockee);
    }
}

TEST_F(PagesFenetresE2e, HistoriqueChercheEtOublie) {
    Historique::ajouter("https://chats.example/", "Les chats");
    Historique::ajouter("https://chiens.example/", "Les chiens");
    Historique::ajouter("https://chats.example/noirs", "Chats noirs");
    VueWeb& page = fenetre(Fenetre::pageHistorique);
    ASSERT_TRUE(vaut(page, "document.querySelectorAll('.visite').length", "3"));

    ASSERT_TRUE(evaluer(page, "var q = document.getElementById('q'); q.value = 'chats'; q.dispatchEvent(new Event('input')); 1"));
    ASSERT_TRUE(vaut(page, "Array.from(document.querySelectorAll('.visite a')).map(function (a) { return a.textContent; })",
                     R"(["Chats noirs","Les chats"])"));

    ASSERT_TRUE(evaluer(page, "document.querySelector('.visite .oublier').click(); 1"));
    EXPECT_TRUE(attendre([&] { return Historique::chercher("chats").size() == 1; }));
    EXPECT_EQ(Historique::chercher("").size(), 2u);
    EXPECT_EQ(Historique::chercher("noirs").size(), 0u);
    EXPECT_EQ(test::DossierTemp::lire(Historique::fichier()).find("noirs"), std::string::npos);
    EXPECT_TRUE(vaut(page, "document.querySelectorAll('.visite').length", "1"));
}

}  // namespace
}  // namespace sorvenia
