// The internal pages' protocol on the window: commands as a page posts them, the snapshots
// that reach every window's internal tabs, the background image and the star. Fake views
// record what the browser sends them.

#include <chrono>
#include <memory>

#include <glib.h>

#include "app/banc_application.hpp"
#include "history/historique.hpp"
#include "settings/da.hpp"
#include "window/logique/fond.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The messages a page received, decoded from the scripts run in it.
std::vector<json> recus(const VueFactice& vue) {
    // A message reaches a page as a script that calls this function with one JSON value. Scripts
    // without the call are skipped, so other code run in the view does not count as a message.
    static const std::string appel = "window.__sorveniaRecevoir(";
    std::vector<json> messages;
    for (const auto& s : vue.scripts) {
        const auto debut = s.find(appel);
        if (debut == std::string::npos) continue;
        // The text between the opening parenthesis and the last character, which must be the
        // closing one. With the 26-character call at position 0 and the argument {"a":1}, the
        // script has 34 characters, and 34 - 0 - 26 - 1 = 7 are kept. Anything after that
        // parenthesis, even a semicolon, would make the parse throw.
        const auto corps = s.substr(debut + appel.size(), s.size() - debut - appel.size() - 1);
        messages.push_back(json::parse(corps));
    }
    return messages;
}

// Message types in the order of arrival. A message without a type still counts, as an empty
// string, so comparing with an exact list also catches stray messages.
std::vector<std::string> types(const VueFactice& vue) {
    std::vector<std::string> t;
    for (const auto& m : recus(vue)) t.push_back(m.value("type", ""));
    return t;
}

std::string base64(const std::string& octets) {
    gchar* t = g_base64_encode(reinterpret_cast<const guchar*>(octets.data()), octets.size());
    // GLib allocates the encoded text: it is copied first, then released with g_free.
    std::string r(t);
    g_free(t);
    return r;
}

// Each test starts from one window on the home page, two history entries and a saved settings
// file. The fixture's own helpers reach views by tab index, so the order in which a test opens its
// tabs matters.
class PagesInternes : public BancApplication {
protected:
    PagesInternes() {
        lancer();  // one window on the home page
        // The history takes its time from this function, so the entries are stamped 1000 for a.fr
        // and 2000 for b.fr. Later tests find and forget entries by these exact values.
        heureHistorique = [] { return 1000; };
        profil.historique().ajouter("https://a.fr/", "A");
        heureHistorique = [] { return 2000; };
        profil.historique().ajouter("https://b.fr/", "B");
        reglages().enregistrer();
    }

    // The tests call it before they open a second window, then keep the reference.
    Fenetre& premiere() { return *fenetres().toutes().front(); }
    // A second window: a web page, then an internal one (shown).
    Fenetre& autreFenetre(const std::string& interne) {
        // The web page gets index 0 and the internal page index 1. Tests rely on both: tab 1 must
        // hear of shared changes, tab 0 must stay silent.
        Fenetre& f = delegue.nouvelleFenetre({"https://exemple.fr/"});
        f.onglets().ouvrir(interne);
        laisser();
        return f;
    }
    // Refers to the view that tab 0 has now; the reference must not be used once that tab is
    // closed or unloaded.
    VueFactice& accueil(Fenetre& f) { return vue(onglet(f, 0)); }

    std::string fichierReglages() { return DossierTemp::lire(reglages().fichier()); }
    std::vector<std::string> fichiersFond() {
        std::vector<std::string> noms;
        std::error_code e;
        // With an error code instead of exceptions, a folder that does not exist gives an empty
        // list. A test that needs to know the folder was created must check that separately.
        for (fs::directory_iterator it(profil.chemins().fichiers, e), fin; !e && it != fin; it.increment(e)) {
            noms.push_back(it->path().filename());
        }
        // Directory order is unspecified; sorting makes the comparison with a fixed list stable.
        std::sort(noms.begin(), noms.end());
        return noms;
    }
};

TEST_F(PagesInternes, EtatAuxOngletsInternesQuiOntUneVue) {
    Fenetre& f = premiere();
    f.onglets().ouvrir("https://exemple.fr/");
    auto& cache = f.onglets().ouvrir(Fenetre::pageParametres, std::nullopt);
    f.onglets().ouvrir(Fenetre::pageHistorique);
    // The tabs are now home 0, web page 1, settings 2 and history 3. Unloading the settings tab
    // takes its view away, so the sending code meets an internal tab with nothing to send to.
    f.onglets().decharger(cache);
    laisser();
    // Loading the pages may already have run scripts in them; only what the next call sends must
    // be counted.
    for (auto* v : fabrique.vivantes()) v->scripts.clear();

    f.envoyerEtatAuxPagesInternes();
    EXPECT_EQ(types(accueil(f)), std::vector<std::string>{"etat"});
    EXPECT_TRUE(types(vue(onglet(f, 1))).empty());  // a web page
    EXPECT_EQ(cache.vue, nullptr);
    EXPECT_EQ(types(vue(onglet(f, 3))), std::vector<std::string>{"etat"});
    const json e = recus(accueil(f)).front();
    EXPECT_EQ(e, f.etat());
    EXPECT_EQ(e["version"], "9.9");
    EXPECT_EQ(e["vpn"], "eteint");
}

// Whatever a page sends, only what the table allows changes: nothing crashes, no setting,
// history entry or background file is lost, and the page gets the answer of its command.
TEST_F(PagesInternes, MessagesHostiles) {
    Fenetre& f = premiere();
    VueFactice& v = accueil(f);
    // Ten thousand nested arrays, put in place of "<profonde>" by move: copying or printing
    // such a value recurses once a level, which the test itself must not do.
    const json profonde = "<profonde>";
    // Builds from the inside out: each turn moves the previous value into a new array, so no level
    // is ever copied.
    const auto imbriquer = [] {
        json p = json::array();
        for (int i = 0; i < 10000; ++i) {
            json autour = json::array();
            autour.push_back(std::move(p));
            p = std::move(autour);
        }
        return p;
    };
    const std::string enorme(12 * 1024 * 1024, 'a');
    // Gives every case something to lose: a background file on disk and saved settings that point
    // to it. Each round checks that both are still there.
    fs::create_directories(profil.chemins().fichiers);
    DossierTemp::ecrire(profil.chemins().fichiers / "fond.jpg", "ancien");
    reglages().poser("Fond", "image");
    reglages().poser("FondFichier", "fond.jpg");
    reglages().enregistrer();

    // Each case pairs a message with the types of the messages the sending page must receive, in
    // order. An empty list means that no message may come back.
    const struct {
        json message;
        std::vector<std::string> reponses;
    } cas[] = {
        {json::object(), {"etat"}},
        {{{"type", 5}}, {"etat"}},
        {{{"type", "Changer"}, {"cle", "Accent"}, {"valeur", "#000000"}}, {"etat"}},
        {{{"type", "changer"}, {"cle", "Traqueurs"}, {"valeur", "aucun"}}, {"etat"}},
        {{{"type", "changer"}, {"cle", "Raccourcis"}, {"valeur", "[]"}}, {"etat"}},
        {{{"type", "changer"}, {"cle", "Session"}, {"valeur", json::array()}}, {"etat"}},
        {{{"type", "changer"}, {"cle", "FondFichier"}, {"valeur", "../../parametres.json"}}, {"etat"}},
        {{{"type", "changer"}, {"cle", json::array({"Accent"})}, {"valeur", "#000000"}}, {"etat"}},
        {{{"type", "changer"}, {"cle", "Accent"}, {"valeur", profonde}}, {"etat"}},
        {{{"type", "changer"}, {"cle", "Moteur"}, {"valeur", enorme}}, {"etat"}},
        {{{"type", "changer"}, {"cle", "Fond"}, {"valeur", "video"}}, {"etat", "etat"}},  // all pages, then the answer
        {{{"type", "raccourcis"}, {"liste", json::object()}}, {}},
        {{{"type", "raccourcis"}, {"liste", profonde}}, {"etat"}},  // refused: the page shows what is stored
        {{{"type", "raccourcis"}, {"liste", json::array({enorme})}}, {"etat"}},
        {{{"type", "sites"}, {"op", "ajouter"}, {"nom", "X"}, {"url", enorme}}, {"etat"}},
        {{{"type", "sites"}, {"op", "retirer"}, {"element", {{"url", "https://absent.fr/"}}}}, {"etat"}},
        {{{"type", "raccourcis"}}, {}},
        {{{"type", "fond"}, {"image", "data:image/svg+xml;base64,PHN2Zz48L3N2Zz4="}}, {"etat"}},
        {{{"type", "fond"}, {"image", "data:image/png;base64,iVBO Rw0K"}}, {"etat"}},
        {{{"type", "fond"}, {"image", "data:image/png;base64,iVBORw0K\n"}}, {"etat"}},
        {{{"type", "fond"}, {"image", "data:image/png;base64," + base64(std::string(kFondMax + 1, 'x'))}}, {"etat"}},
        {{{"type", "fond"}, {"image", 42}}, {"etat"}},
        {{{"type", "fond"}}, {"etat"}},
        {{{"type", "oublier"}, {"t", "1000"}, {"u", 5}}, {}},
        {{{"type", "effacer"}, {"quoi", "historique"}}, {"efface"}},
        {{{"type", "historique"}, {"q", json::array({"a"})}}, {"historique"}},
        {{{"type", "inconnu"}, {"x", enorme}, {"y", profonde}}, {"etat"}},
    };
    for (const auto& c : cas) {
        // Taken anew for each case, so a change is blamed on the message that caused it.
        const std::string fichier = fichierReglages();
        const json valeurs = reglages().valeurs();
        v.scripts.clear();
        json message = c.message;
        for (auto& [cle, valeur] : message.items()) {
            // Only the copy receives the deep value. The table keeps the short placeholder, which
            // can be compared here and printed in the failure text below.
            if (valeur == profonde) valeur = imbriquer();
        }
        f.commande(v, message);
        // Releases the deep or 12 MiB value as soon as the command has returned.
        message = nullptr;
        // Clearing web data stays pending until its end is signalled, and the "efface" answer
        // waits for that. The list is then emptied so that no later case ends the same request
        // twice.
        for (auto& e : effacements) e.fin();
        effacements.clear();
        const std::string resume = c.message.dump().substr(0, 80);
        // Waits for at least the expected number, since some answers come after the command has
        // returned. The exact comparison further down then catches any message too many.
        ASSERT_TRUE(attendre([&] { return types(v).size() >= c.reponses.size(); })) << resume;
        laisser();
        EXPECT_EQ(types(v), c.reponses) << resume;
        EXPECT_EQ(reglages().valeurs(), valeurs) << resume;
        EXPECT_EQ(fichierReglages(), fichier) << resume;
        EXPECT_EQ(profil.historique().chercher("").size(), 2u) << resume;
        EXPECT_EQ(fichiersFond(), std::vector<std::string>{"fond.jpg"}) << resume;
        EXPECT_EQ(DA::triplet(f.bandeau().teintes.braise), "229, 56, 74") << resume;
    }
    // A refused image says so.
    EXPECT_EQ(f.bulle().etat().texte(),
              "Cette image n'est pas lisible : choisis un fichier JPG, PNG, WebP ou GIF de 15 Mo au plus.");
    // None of the refused messages may have triggered an update outside the settings either.
    EXPECT_EQ(majsScripts + majsBloqueur + majsApparence, 0);
}

TEST_F(PagesInternes, ChangerPrendEffetPartout) {
    Fenetre& f = premiere();
    Fenetre& autre = autreFenetre(Fenetre::pageParametres);
    VueFactice& page = accueil(f);
    VueFactice& reglagesAutre = vue(onglet(autre, 1));
    auto vider = [&] {
        for (auto* v : fabrique.vivantes()) v->scripts.clear();
    };
    // Clears every view before sending, so the expectations after each call concern that one
    // change. The update counters are not reset and add up through the test.
    auto changer = [&](const char* cle, json valeur) {
        vider();
        f.commande(page, {{"type", "changer"}, {"cle", cle}, {"valeur", std::move(valeur)}});
        laisser();
    };

    changer("Accent", "#3B82F6");
    EXPECT_EQ(reglages().s("Accent"), "#3b82f6");
    // Read straight from its hex digits, #3b82f6 would be 59, 130, 246. The windows and the pages'
    // snapshots carry the tint held in the palette, 60, 130, 245, while the setting keeps the hex
    // text.
    for (Fenetre* w : {&f, &autre}) EXPECT_EQ(DA::triplet(w->champ().teintes.braise), "60, 130, 245");
    EXPECT_EQ(majsScripts, 1);
    // Every internal page of every window, then the answer to the sender.
    EXPECT_EQ(types(page), (std::vector<std::string>{"etat", "etat"}));
    ASSERT_EQ(types(reglagesAutre), std::vector<std::string>{"etat"});
    EXPECT_EQ(recus(reglagesAutre)[0]["couleurs"]["acc"], "60, 130, 245");
    EXPECT_TRUE(types(vue(onglet(autre, 0))).empty());
    EXPECT_NE(fichierReglages().find("\"#3b82f6\""), std::string::npos);

    changer("Fond", "anime");
    EXPECT_EQ(types(reglagesAutre), std::vector<std::string>{"etat"});
    EXPECT_EQ(recus(reglagesAutre)[0]["reglages"]["Fond"], "anime");

    changer("SitesSombres", false);
    EXPECT_EQ(majsApparence, 1);
    EXPECT_EQ(reglages().b("SitesSombres"), false);
    EXPECT_TRUE(types(reglagesAutre).empty());  // only the sender hears of it
    EXPECT_EQ(types(page), std::vector<std::string>{"etat"});

    changer("Bloqueur", false);
    changer("GoogleSorvenia", false);
    EXPECT_EQ(majsBloqueur, 1);
    // One of these two updates was already counted for the accent, so the last two changes
    // together add one here and one for the blocker.
    EXPECT_EQ(majsScripts, 2);

    const std::string avant = fichierReglages();
    changer("Vpn", true);
    EXPECT_EQ(fichierReglages(), avant);  // stored by the VPN once the service has answered
    // The answer, then the window's own snapshot as it starts turning the VPN on.
    ASSERT_EQ(types(page), (std::vector<std::string>{"etat", "etat"}));
    EXPECT_EQ(recus(page)[1]["vpn"], "connexion");
}

TEST_F(PagesInternes, FondRecuDevientLeSeulFichier) {
    Fenetre& f = premiere();
    Fenetre& autre = autreFenetre(Fenetre::accueil);
    VueFactice& page = accueil(f);
    // The extension follows the declared image type, so jpeg is stored as fond.jpg. The second
    // round also shows that fond.png takes the place of the first file instead of joining it.
    for (const auto& [type, extension] : {std::pair{"jpeg", "fond.jpg"}, std::pair{"png", "fond.png"}}) {
        for (auto* v : fabrique.vivantes()) v->scripts.clear();
        // The clock moves so that each image gets its own version, the time in milliseconds. It
        // ends the address after "?v=", so a new image under the same file name still has a new
        // address.
        horloge.avancer(std::chrono::seconds(1));
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(horloge.maintenant().time_since_epoch());
        // The image's bytes are just the name of its type: "jpeg" travels as "anBlZw==" and the
        // stored file must read back as exactly "jpeg".
        f.commande(page, {{"type", "fond"}, {"image", std::string("data:image/") + type + ";base64," + base64(type)}});
        ASSERT_TRUE(attendre([&] { return types(page).size() >= 2; })) << type;
        EXPECT_EQ(fichiersFond(), std::vector<std::string>{extension});
        EXPECT_EQ(DossierTemp::lire(profil.chemins().fichiers / extension), type);
        EXPECT_EQ(reglages().s("Fond"), "image");
        EXPECT_EQ(reglages().s("FondFichier"), extension);
        EXPECT_EQ(reglages().n("FondVersion"), ms.count());
        const std::string adresse = "sorvenia://fichiers/" + std::string(extension) + "?v=" + std::to_string(ms.count());
        // Every window's internal pages, then the sender's answer.
        EXPECT_EQ(types(page), (std::vector<std::string>{"etat", "etat"}));
        EXPECT_EQ(recus(page)[1]["ajouts"]["fond"], adresse);
        ASSERT_EQ(types(vue(onglet(autre, 1))), std::vector<std::string>{"etat"});
        EXPECT_EQ(recus(vue(onglet(autre, 1)))[0]["ajouts"]["fond"], adresse);
    }
    EXPECT_NE(fichierReglages().find("\"fond.png\""), std::string::npos);
}

TEST_F(PagesInternes, FondCoupeQuandLaFenetreDisparait) {
    Fenetre& f = premiere();
    // Held by the result until it has run on the main loop, then let go.
    auto jeton = std::make_shared<int>();
    // Must be taken before the token moves into the callback, which then is its only owner. The
    // weak pointer expires when the callback is destroyed, and that tells the test the work is
    // over without the callback having run.
    std::weak_ptr<int> resultat = jeton;
    delegue.commandes().recevoirFond(f, "data:image/png;base64," + base64(std::string(4 * 1024 * 1024, 'p')),
                   [jeton = std::move(jeton)] { FAIL(); });
    // Closing and then emptying the bin destroys the window while its image is still being
    // handled; the reference to it must not be used from here on.
    f.fermerFenetre();
    fenetres().viderCorbeille();
    // The worker writes its file aside; its result finds no window and takes the file away.
    ASSERT_TRUE(attendre([&] { return resultat.expired(); }));
    // The folder's existence shows that the worker did get to writing. Without this check, the
    // empty list below could also mean that nothing had happened.
    EXPECT_TRUE(fs::exists(profil.chemins().fichiers));
    EXPECT_TRUE(fichiersFond().empty());
    EXPECT_EQ(reglages().s("Fond"), "nuit");
    EXPECT_FALSE(reglages().s("FondFichier"));
}

TEST_F(PagesInternes, EffacerRepondQuandLesDonneesSontParties) {
    Fenetre& f = premiere();
    VueFactice& page = accueil(f);
    // The unknown name "autre" is passed over and the three others still take effect. The history
    // empties at once, while cookies and cache wait for the store.
    f.commande(page, {{"type", "effacer"}, {"quoi", {"historique", "cookies", "cache", "autre"}}});
    EXPECT_TRUE(profil.historique().chercher("").empty());
    ASSERT_EQ(effacements.size(), 1u);
    EXPECT_TRUE(effacements[0].cookies);
    EXPECT_TRUE(effacements[0].caches);
    EXPECT_TRUE(types(page).empty());  // not before the store is done
    effacements[0].fin();
    EXPECT_EQ(types(page), std::vector<std::string>{"efface"});

    // Only the history: no web data type, but the store is asked all the same.
    f.commande(page, {{"type", "effacer"}, {"quoi", {"cookies"}}});
    f.onglets().fermer(onglet(f, 0));  // the page goes before the answer
    laisser();
    ASSERT_EQ(effacements.size(), 2u);
    // The request outlives the view that made it, so its end must cope with a page that is gone.
    effacements[1].fin();  // nothing to answer, nothing breaks
}

TEST_F(PagesInternes, MisesAJourPuisEtatAuxPagesDeLaFenetre) {
    Fenetre& f = premiere();
    f.onglets().ouvrir(Fenetre::pageParametres);
    laisser();
    VueFactice& page = vue(onglet(f, 1));
    for (auto* v : fabrique.vivantes()) v->scripts.clear();
    f.commande(page, {{"type", "majs"}});
    EXPECT_EQ(recus(page), std::vector<json>{json({{"type", "maj"}, {"etat", "recherche"}})});
    ASSERT_EQ(recherchesMiseAJour.size(), 1u);
    // Ends the pending search with its result. The asking page gets that result and then a fresh
    // snapshot; the window's home page gets the snapshot only.
    recherchesMiseAJour[0]("a-jour");
    ASSERT_EQ(types(page), (std::vector<std::string>{"maj", "maj", "etat"}));
    EXPECT_EQ(recus(page)[1]["etat"], "a-jour");
    EXPECT_EQ(types(accueil(f)), std::vector<std::string>{"etat"});
}

TEST_F(PagesInternes, HistoriqueOublierEtDefaut) {
    Fenetre& f = premiere();
    VueFactice& page = accueil(f);
    f.commande(page, {{"type", "historique"}, {"q", "b.fr"}});
    ASSERT_EQ(recus(page).size(), 1u);
    EXPECT_EQ(recus(page)[0]["entrees"], json::parse(R"([{"t":2000,"u":"https://b.fr/","ti":"B"}])"));
    // A page's numbers may have a fraction. The entry stamped 2000 must go, so 2000.7 has to be
    // cut down to 2000; rounding would give 2001, which no entry has.
    f.commande(page, {{"type", "oublier"}, {"t", 2000.7}, {"u", "https://b.fr/"}});
    EXPECT_EQ(profil.historique().chercher("").size(), 1u);
    f.commande(page, {{"type", "oublierTout"}});
    EXPECT_TRUE(profil.historique().chercher("").empty());

    // The build tree installs no desktop entry: the desktop cannot take us, and says so.
    f.commande(page, {{"type", "defaut"}});
    EXPECT_EQ(f.bulle().etat().texte(),
              "SORVENIA n'est pas installé sur ce système : impossible d'en faire ton navigateur par défaut.");
    // The views are not cleared in this test, so this list covers all of it: forgetting entries
    // and asking to be the default browser send the page no message.
    EXPECT_EQ(types(page), std::vector<std::string>{"historique"});
}

TEST_F(PagesInternes, RaccourcisEtEtoile) {
    Fenetre& f = premiere();
    Fenetre& autre = autreFenetre(Fenetre::accueil);
    f.onglets().ouvrir("https://www.exemple.fr/page");
    laisser();
    VueFactice& web = vue(onglet(f, 1));
    web.visiter("https://www.exemple.fr/page", "Un titre bien plus long que vingt-huit");
    laisser();
    auto* etoile = f.bouton("etoile");
    ASSERT_TRUE(etoile->get_visible());
    EXPECT_EQ(etoile->get_icon_name(), "sorvenia-star-symbolic");
    for (auto* v : fabrique.vivantes()) v->scripts.clear();

    // Emitting the signal runs the button's handlers before the call returns.
    g_signal_emit_by_name(etoile->gobj(), "clicked");  // the star button, as clicked
    laisser();
    const json ajoute = reglages().raccourcis().back();
    EXPECT_EQ(ajoute, json({{"type", "site"}, {"nom", "exemple.fr"}, {"url", "https://www.exemple.fr/page"}}));
    EXPECT_EQ(f.bulle().etat().texte(), "Ajouté à ton accueil.");
    EXPECT_EQ(etoile->get_icon_name(), "sorvenia-star-fill-symbolic");
    EXPECT_EQ(etoile->get_tooltip_text(), "Retirer de l'accueil");
    EXPECT_TRUE(etoile->has_css_class("braise-claire"));
    ASSERT_EQ(types(vue(onglet(autre, 1))), std::vector<std::string>{"etat"});
    EXPECT_EQ(recus(vue(onglet(autre, 1)))[0]["raccourcis"].back(), ajoute);

    // The home page replaces the list: the star follows.
    f.commande(accueil(f), {{"type", "raccourcis"}, {"liste", json::array({42, {{"type", "site"}, {"url", "x"}}})}});
    laisser();
    EXPECT_EQ(reglages().raccourcis(), json::array({42, {{"type", "site"}, {"url", "x"}}}));
    EXPECT_EQ(etoile->get_icon_name(), "sorvenia-star-symbolic");
    EXPECT_TRUE(etoile->has_css_class("cendre"));

    // The first click adds the page, the second removes it. The list must end as it was, which
    // also shows that the star copes with the odd entries and leaves them in place.
    g_signal_emit_by_name(etoile->gobj(), "clicked");
    g_signal_emit_by_name(etoile->gobj(), "clicked");
    laisser();
    EXPECT_EQ(f.bulle().etat().texte(), "Retiré de ton accueil.");
    EXPECT_EQ(reglages().raccourcis(), json::array({42, {{"type", "site"}, {"url", "x"}}}));

    // Hidden on internal pages.
    f.onglets().activer(onglet(f, 0));
    laisser();
    EXPECT_FALSE(etoile->get_visible());
}

}  // namespace
}  // namespace sorvenia::test
