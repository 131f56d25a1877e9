// The shipped pages driven through their own controls in real windows: what the user does on
// a page reaches the settings file, the history and the other windows' pages.

#include <gtest/gtest.h>

#include "account/synchronisation.hpp"
#include "platform/horloge_glib.hpp"
#include "settings/da.hpp"
#include "support/banc_fenetres.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class PagesFenetresE2e : public test::BancFenetres {
protected:
    PagesFenetresE2e() { moteur(); }

    // A window on `adresse`, its page loaded.
    VueWeb& fenetre(const std::string& adresse, Fenetre** sortie = nullptr) {
        // The synchronisation is never started: it only dates the user's changes.
        auto& f = ouvrir({adresse}, services(reglages(), &synchro_));
        if (sortie) *sortie = &f;
        auto& onglet = *f.onglets().onglets()[0];
        EXPECT_TRUE(attendre([&] { return onglet.vue && !onglet.charge; }));
        return *onglet.vue;
    }

    // Waits until the page's expression gives `attendu` (JSON text).
    bool vaut(VueWeb& vue, const std::string& expression, const std::string& attendu) {
        return attendre([&] { return evaluer(vue, "(function () { return (" + expression + "); })()") == attendu; });
    }

    ~PagesFenetresE2e() override { fenetres_.detruireToutes(); }  // before the synchronisation goes
    Synchronisation synchro_{horlogeSysteme(), nullptr, reglages()};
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
    const std::string triplet = "\"" + DA::triplet(DA::teintes("#22c28a").braise) + "\"";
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

// The site dialog open in one window while a page is starred in another: both sites stay.
TEST_F(PagesFenetresE2e, AccueilGardeCeQuUneAutreFenetreAjoute) {
    reglages().poser("Raccourcis", R"([{"type":"site","nom":"Alpha","url":"https://alpha.example/"}])");
    serveur_.page("/etoile.html", "text/html", "<!doctype html><title>Étoilée</title><p>bonjour");
    VueWeb& accueil = fenetre(Fenetre::accueil);
    Fenetre* web = nullptr;
    fenetre(serveur_.adresse("/etoile.html"), &web);
    ASSERT_TRUE(vaut(accueil, "!!sorvenia.etat", "true"));
    ASSERT_TRUE(evaluer(accueil, "document.getElementById('ajouter').click();"
                                 "document.getElementById('urlSite').value = 'nouveau.example';"
                                 "document.getElementById('nomSite').value = 'Nouveau'; 1"));

    web->basculerFavori();
    ASSERT_TRUE(vaut(accueil, "sorvenia.etat.raccourcis.length", "2"));
    // What the user typed is still there.
    EXPECT_TRUE(vaut(accueil, "[document.getElementById('site').open, document.getElementById('urlSite').value]",
                     R"([true,"nouveau.example"])"));
    ASSERT_TRUE(evaluer(accueil, "document.getElementById('formSite').requestSubmit(); 1"));

    ASSERT_TRUE(attendre([&] { return reglages().raccourcis().size() == 3; })) << reglages().raccourcis();
    json urls = json::array();
    for (const json& site : reglages().raccourcis()) urls.push_back(site["url"]);
    EXPECT_EQ(urls, json({"https://alpha.example/", serveur_.adresse("/etoile.html"), "https://nouveau.example"}));
}

// The folder dialog open on the second folder when another window puts it first: the new
// name goes to the folder the user was looking at.
TEST_F(PagesFenetresE2e, AccueilRenommeLeDossierOuvertApresUnReordre) {
    const json un = {{"type", "dossier"}, {"id", "un"}, {"nom", "Un"},
                     {"elements", {{{"type", "site"}, {"nom", "A"}, {"url", "https://a.example/"}},
                                   {{"type", "site"}, {"nom", "B"}, {"url", "https://b.example/"}}}}};
    const json deux = {{"type", "dossier"}, {"id", "deux"}, {"nom", "Deux"},
                       {"elements", {{{"type", "site"}, {"nom", "C"}, {"url", "https://c.example/"}},
                                     {{"type", "site"}, {"nom", "D"}, {"url", "https://d.example/"}}}}};
    reglages().poser("Raccourcis", json::array({un, deux}).dump());
    Fenetre* f = nullptr;
    VueWeb& accueil = fenetre(Fenetre::accueil, &f);
    const std::string noms = "Array.from(document.querySelectorAll('#tuiles .nom')).map(function (n) { return n.textContent; })";
    ASSERT_TRUE(vaut(accueil, noms, R"(["Un","Deux","Ajouter un site"])"));
    ASSERT_TRUE(evaluer(accueil, "document.querySelectorAll('#tuiles button.ouvrir')[1].click(); 1"));
    ASSERT_TRUE(vaut(accueil, "document.getElementById('nomDossier').value", R"("Deux")"));

    services(reglages(), &synchro_).commandes->enregistrerRaccourcis(json::array({deux, un}));  // as another window or the synchronisation would
    ASSERT_TRUE(vaut(accueil, noms, R"(["Deux","Un","Ajouter un site"])"));
    ASSERT_TRUE(evaluer(accueil, "var n = document.getElementById('nomDossier'); n.value = 'Renommé';"
                                 " n.dispatchEvent(new Event('change')); 1"));

    ASSERT_TRUE(attendre([&] { return reglages().raccourcis()[0]["nom"] == "Renommé"; })) << reglages().raccourcis();
    json attendu = json::array({deux, un});
    attendu[0]["nom"] = "Renommé";
    EXPECT_EQ(reglages().raccourcis(), attendu);
}

// Each move rebuilds the tiles; the keyboard stays on the moved tile, so moves go on.
TEST_F(PagesFenetresE2e, AccueilDeplaceAuClavierPlusieursFois) {
    reglages().poser("Raccourcis", R"([{"type":"site","nom":"A","url":"https://a.example/"},)"
                                   R"({"type":"site","nom":"B","url":"https://b.example/"},)"
                                   R"({"type":"site","nom":"C","url":"https://c.example/"}])");
    VueWeb& accueil = fenetre(Fenetre::accueil);
    const std::string noms = "Array.from(document.querySelectorAll('#tuiles .nom')).map(function (n) { return n.textContent; })";
    ASSERT_TRUE(vaut(accueil, noms, R"(["A","B","C","Ajouter un site"])"));
    // The order of the last list the page received, set after the page's own listener ran.
    ASSERT_TRUE(evaluer(accueil, "sorvenia.ecouter(function (m) { if (m.type === 'etat')"
                                 " window.__ordre = m.raccourcis.map(function (s) { return s.nom; }).join(''); });"
                                 "document.querySelector('#tuiles .ouvrir').focus(); 1"));
    const std::string touche = "document.activeElement.dispatchEvent(new KeyboardEvent('keydown',"
                               " { key: 'ArrowRight', altKey: true, bubbles: true })); 1";
    auto ordre = [this] {
        std::string r;
        for (const json& s : reglages().raccourcis()) r += s["nom"].get<std::string>();
        return r;
    };

    ASSERT_TRUE(evaluer(accueil, touche));
    ASSERT_TRUE(attendre([&] { return ordre() == "BAC"; })) << ordre();
    ASSERT_TRUE(vaut(accueil, "window.__ordre", R"("BAC")"));  // the tiles were rebuilt from the browser's list
    EXPECT_TRUE(vaut(accueil, "document.activeElement.textContent", R"("AA")"));  // initial and name

    ASSERT_TRUE(evaluer(accueil, touche));
    ASSERT_TRUE(attendre([&] { return ordre() == "BCA"; })) << ordre();
    ASSERT_TRUE(vaut(accueil, "window.__ordre", R"("BCA")"));
    EXPECT_TRUE(vaut(accueil, noms, R"(["B","C","A","Ajouter un site"])"));
    EXPECT_TRUE(vaut(accueil, "document.activeElement.textContent", R"("AA")"));
}

// Whatever the browser does not store, the page gets the stored list back and shows it.
TEST_F(PagesFenetresE2e, AccueilRecoitLaListeQuandUneModificationEstRefusee) {
    const std::string stockee = R"([{"type":"site","nom":"A","url":"https://a.example/"}])";
    reglages().poser("Raccourcis", stockee);
    VueWeb& accueil = fenetre(Fenetre::accueil);
    ASSERT_TRUE(vaut(accueil, "!!sorvenia.etat", "true"));
    ASSERT_TRUE(evaluer(accueil, "window.__etats = 0; sorvenia.ecouter(function (m) { if (m.type === 'etat') window.__etats++; }); 1"));
    const std::string envois[] = {
        "{ type: 'raccourcis', liste: ['x'.repeat(1100000)] }",
        "{ type: 'raccourcis', liste: JSON.parse('['.repeat(17) + ']'.repeat(17)) }",
        "{ type: 'sites', op: 'retirer', element: { url: 'https://absent.example/' } }",
        "{ type: 'sites', op: 'ajouter', nom: 'X', url: 'https://x.example/' + 'x'.repeat(1100000) }",
    };
    int attendus = 0;
    for (const std::string& envoi : envois) {
        ASSERT_TRUE(evaluer(accueil, "sorvenia.envoyer(" + envoi + "); 1"));
        EXPECT_TRUE(vaut(accueil, "window.__etats >= " + std::to_string(++attendus), "true")) << envoi.substr(0, 60);
        EXPECT_EQ(reglages().s("Raccourcis"), stockee);
    }
}

// The shipped list's folders get ids as the home page opens, without making this profile
// newer than the account's: a new machine must not push its default list over the user's.
TEST_F(PagesFenetresE2e, AccueilIdentifieLesDossiersSansChangerLeProfil) {
    VueWeb& accueil = fenetre(Fenetre::accueil);
    auto ids = [this] {
        json r = json::array();
        for (const json& e : reglages().raccourcis()) {
            if (e.is_object() && e.value("type", "") == "dossier") r.push_back(e.value("id", json()));
        }
        return r;
    };
    ASSERT_TRUE(attendre([&] { return ids().size() == 2 && ids()[1].is_string(); })) << reglages().raccourcis();
    EXPECT_NE(ids()[0], ids()[1]);
    EXPECT_EQ(reglages().n("SynchroDate"), 0);
    EXPECT_NE(test::DossierTemp::lire(reglages().fichier()).find(ids()[0].get<std::string>()), std::string::npos);
    // The page names them at once.
    EXPECT_TRUE(vaut(accueil, "document.querySelectorAll('#tuiles [data-ident^=\"d:\"]').length", "2"));
}

TEST_F(PagesFenetresE2e, HistoriqueChercheEtOublie) {
    historique().ajouter("https://chats.example/", "Les chats");
    historique().ajouter("https://chiens.example/", "Les chiens");
    historique().ajouter("https://chats.example/noirs", "Chats noirs");
    VueWeb& page = fenetre(Fenetre::pageHistorique);
    ASSERT_TRUE(vaut(page, "document.querySelectorAll('.visite').length", "3"));

    ASSERT_TRUE(evaluer(page, "var q = document.getElementById('q'); q.value = 'chats'; q.dispatchEvent(new Event('input')); 1"));
    ASSERT_TRUE(vaut(page, "Array.from(document.querySelectorAll('.visite a')).map(function (a) { return a.textContent; })",
                     R"(["Chats noirs","Les chats"])"));

    ASSERT_TRUE(evaluer(page, "document.querySelector('.visite .oublier').click(); 1"));
    EXPECT_TRUE(attendre([&] { return historique().chercher("chats").size() == 1; }));
    EXPECT_EQ(historique().chercher("").size(), 2u);
    EXPECT_EQ(historique().chercher("noirs").size(), 0u);
    EXPECT_EQ(test::DossierTemp::lire(historique().fichier()).find("noirs"), std::string::npos);
    EXPECT_TRUE(vaut(page, "document.querySelectorAll('.visite').length", "1"));
}

// More than one page of visits: older ones come as the user scrolls down, each once, and a
// site's run shows as one row until its whole site is forgotten.
TEST_F(PagesFenetresE2e, HistoriqueChargeLesPlusAnciennesEtOublieUnSite) {
    historique().ajouter("https://chats.example/ancienne", "Ancienne visite aux chats");
    historique().ajouter("https://notchats.example/", "Pas des chats");
    for (int i = 0; i < 650; ++i) historique().ajouter("https://s" + std::to_string(i) + ".example/", "Page " + std::to_string(i));
    historique().ajouter("https://www.chats.example/a", "Chats A");
    historique().ajouter("https://chats.example/b", "Chats B");
    historique().ajouter("https://chats.example/c", "Chats C");
    VueWeb& page = fenetre(Fenetre::pageHistorique);
    // A screenful drawn of the first page received; the rest as the list's end nears.
    ASSERT_TRUE(vaut(page, "document.querySelectorAll('.visite').length", "100"));
    EXPECT_TRUE(vaut(page,
                     "[document.querySelectorAll('.groupe').length, document.querySelector('.groupe .deplier').textContent,"
                     " document.querySelector('.groupe .membres').hidden, document.getElementById('plus').hidden]",
                     R"([1,"chats.example3 visites",true,false])"));
    // Each row asks the browser for its site's icon and keeps its letter when there is none.
    EXPECT_TRUE(vaut(page, "document.querySelector('.pastille img').getAttribute('src')",
                     R"("sorvenia://icones/?page=https%3A%2F%2Fchats.example%2Fc&taille=16")"));
    EXPECT_TRUE(vaut(page, "document.querySelector('.pastille img').hidden", "true"));

    // Scrolled to the end again and again, as a user would, until nothing older is left.
    ASSERT_TRUE(vaut(page, "window.scrollTo(0, document.body.scrollHeight),"
                           " [document.querySelectorAll('.visite').length, document.getElementById('plus').hidden]", "[655,true]"));
    EXPECT_TRUE(vaut(page, "new Set(Array.from(document.querySelectorAll('.visite a')).map(function (a) { return a.href; })).size",
                     "655"));
    EXPECT_TRUE(vaut(page, "Array.from(document.querySelectorAll('.visite a')).slice(-2).map(function (a) { return a.textContent; })",
                     R"(["Pas des chats","Ancienne visite aux chats"])"));

    // Opened, the run shows its visits; forgetting the site asks once more first.
    ASSERT_TRUE(evaluer(page, "document.querySelector('.groupe .deplier').click(); 1"));
    EXPECT_TRUE(vaut(page, "document.querySelector('.groupe .membres').hidden", "false"));
    ASSERT_TRUE(evaluer(page, "document.querySelector('.groupe .oublier-site').click(); 1"));
    EXPECT_TRUE(vaut(page, "document.querySelector('.groupe .oublier-site').textContent", R"("Vraiment oublier ce site ?")"));
    EXPECT_EQ(historique().chercher("", SIZE_MAX).size(), 655u);
    ASSERT_TRUE(evaluer(page, "document.querySelector('.groupe .oublier-site').click(); 1"));
    EXPECT_TRUE(attendre([&] { return historique().chercher("", SIZE_MAX).size() == 651u; }));
    const std::string fichier = test::DossierTemp::lire(historique().fichier());
    EXPECT_EQ(fichier.find("://chats.example"), std::string::npos);
    EXPECT_EQ(fichier.find("www.chats.example"), std::string::npos);
    EXPECT_NE(fichier.find("notchats.example"), std::string::npos);
    // The page shows the history as it now is, from the newest.
    EXPECT_TRUE(vaut(page, "[document.querySelectorAll('.groupe').length, document.querySelectorAll('.visite').length,"
                           " document.querySelector('.visite a').textContent]", R"([0,100,"Page 649"])"));
}

}  // namespace
}  // namespace sorvenia
