// The shipped internal pages in a real engine, fed a state snapshot through the real bridge
// as the browser feeds them: what they show, and the exact commands they send back.

#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/logique/destinataire_pont.hpp"
#include "engine/moteur.hpp"
#include "window/logique/operations_sites.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A window that only records what its pages send.
class FenetreEcoute : public DestinatairePont {
public:
    // Ownership is decided by address alone, so a page counts as this window's only once its
    // pointer is in `vues`; `PagesE2e::ouvrir` adds it there.
    bool possede(const VueWeb& v) const override { return std::find(vues.begin(), vues.end(), &v) != vues.end(); }
    // Text the page sends as typed input lands in `textes`, apart from the JSON commands. The view
    // is ignored, so pages opened one after the other in a test share the same lists.
    void ouvrirTexte(VueWeb&, const std::string& t) override { textes.push_back(t); }
    void commande(VueWeb&, const json& m) override { commandes.push_back(m); }

    // Returns copies in the order of arrival, so a caller can keep the result while more messages
    // come in. A command without a "type" counts as "" and is left out; one that is not a JSON
    // object would make `value` throw.
    std::vector<json> deType(const std::string& type) const {
        std::vector<json> r;
        for (const json& c : commandes) {
            if (c.value("type", "") == type) r.push_back(c);
        }
        return r;
    }

    // Pointers that are not owned and may outlive their page, as when a test opens a new page for
    // each case. They are only compared, never followed.
    std::vector<const VueWeb*> vues;
    // Never emptied during a test. That is why the tests note a count before an action and compare
    // it afterwards, instead of expecting an empty list.
    std::vector<json> commandes;
    std::vector<std::string> textes;
};

// A snapshot as a window builds it, with text that must never be read as markup.
json etatType() {
    // A new value at each call, so a test can change its copy freely. In nlohmann's brace form, a
    // list made only of pairs that start with a string becomes an object and other lists become
    // arrays; an empty array has to be written `json::array()`. The accent appears twice and must
    // agree: #3d7bff is 3d = 61, 7b = 123, ff = 255, the "acc" triple under "couleurs".
    return {
        {"type", "etat"},
        {"plateforme", "mac"},
        {"reglages",
         {{"Moteur", "qwant"}, {"ReprendreSession", true}, {"VeilleSecondes", 45}, {"DechargementMinutes", 12},
          {"Traqueurs", "strict"}, {"SitesSombres", false}, {"GoogleSorvenia", true}, {"Vpn", true},
          {"Memoire", false}, {"Animations", true}, {"MisesAJour", false}, {"Accent", "#3d7bff"}, {"ModeStudio", true},
          {"Bloqueur", true}, {"Fond", "nuit"}, {"FondVersion", 0}, {"Synchro", true}, {"SynchroDate", 0}}},
        {"vpn", "connexion"},
        {"version", "2.4.1"},
        {"installe", true},
        {"majPrete", nullptr},
        {"raccourcis", json::array()},
        {"couleurs", {{"acc", "61, 123, 255"}, {"hi", "133, 179, 255"}, {"lo", "7, 52, 126"}}},
        {"accents",
         json::parse(R"([{"hex":"#e5384a","nom":"Braise"},{"hex":"#ff6a3d","nom":"Corail"},{"hex":"#e8b33a","nom":"Or"},
            {"hex":"#22c28a","nom":"Émeraude"},{"hex":"#2bb8d6","nom":"Lagon"},{"hex":"#3d7bff","nom":"Océan"},
            {"hex":"#8b5cf6","nom":"Améthyste"},{"hex":"#e64aa8","nom":"Fuchsia"},{"hex":"#a3a3a3","nom":"Acier"}])")},
        {"moteurs", json::parse(R"([{"id":"google","nom":"Google"},{"id":"duckduckgo","nom":"DuckDuckGo"},
            {"id":"bing","nom":"Bing"},{"id":"qwant","nom":"Qwant"},{"id":"ecosia","nom":"Ecosia"}])")},
        {"ajouts", {{"studio", "<b>Bitwig</b>"}, {"fond", nullptr}, {"synchro", "Synchronisé à 14:02 <i>ok</i>"}}},
    };
}

// Every page records the marker message; the pages themselves ignore it.
constexpr const char* ecouterRepere = R"(chrome.webview.addEventListener("message", function (e) {
  if (e.data.type === "repere") window.__repere = e.data.n; }))";

// A test opens a page with `ouvrir`, acts on it with `faire`, reads it back with `js`, and checks
// what reached `fenetre_`. Fresh state goes in through `nourrir`, which returns once the page has
// handled it; `rattraper` does the same in the other direction, for messages from the page.
class PagesE2e : public test::BancWebkit {
protected:
    PagesE2e() {
        reglages().poser("Bloqueur", false);  // these pages never need the host list compiled
        // The engine gets its receivers through a callback, not a fixed list. The callback
        // captures `this` and gives out the address of `fenetre_`, so the fixture must stay in
        // place as long as the engine lives.
        moteur_ = std::make_unique<Moteur>(reglages(), chemins(), [this] { return std::vector<DestinatairePont*>{&fenetre_}; });
    }

    // Opens `page`, waits for the request it sends on its own, then feeds it `etat`.
    std::unique_ptr<VueWeb> ouvrir(const std::string& page, const json& etat, const std::string& premiere = "etat") {
        // The order matters here: the view is registered before it loads, because the page sends
        // its first request on its own and the window must already own it by then. The marker
        // listener is added after loading and before the first snapshot, so it runs behind the
        // listeners the page set up while it loaded.
        auto v = moteur_->fabrique().creer();
        fenetre_.vues.push_back(v.get());
        montrer(*v);
        EXPECT_TRUE(charger(*v, "sorvenia://accueil/" + page));
        faire(*v, ecouterRepere);
        // `premiere` is the type of the request the page opens with: "etat" unless told otherwise,
        // "historique" for the history page.
        EXPECT_TRUE(attendre([&] { return !fenetre_.deType(premiere).empty(); }, 10s)) << page;
        nourrir(*v, etat);
        return v;
    }

    // Sends the snapshot, then a numbered marker, and waits until the page has seen that number.
    // Callers can then read the page at once, without guessing at a delay. It can be called as
    // often as needed on an open page.
    void nourrir(VueWeb& v, const json& etat) {
        Moteur::envoyer(v, etat);
        // The number goes up before use, so the first marker is "1" and none comes back within a
        // test. A repeated value would let the wait below succeed on an older marker, before the
        // new snapshot was handled.
        const std::string version = std::to_string(++nourri_);
        // A marker set after the page's own listeners ran tells that the snapshot is in.
        Moteur::envoyer(v, {{"type", "repere"}, {"n", version}});
        // The `|| ''` gives a string to compare while no marker has been recorded yet.
        EXPECT_TRUE(attendre([&] { return js(v, "window.__repere || ''") == version; }, 10s));
    }

    // Returns once every message the page posted so far has arrived: they come in order.
    void rattraper(VueWeb& v) {
        // Earlier "jalon" messages stay in the list, so the wait is for one more than before, not
        // for the first. Call this before checking that an action sent exactly one message, or
        // none: a count taken straight after `faire` could be read too early.
        const std::size_t avant = fenetre_.deType("jalon").size();
        faire(v, "sorvenia.envoyer({ type: 'jalon' })");
        EXPECT_TRUE(attendre([&] { return fenetre_.deType("jalon").size() > avant; }, 10s));
    }

    // The value of a JavaScript expression, as JSON.
    json js(VueWeb& v, const std::string& expression) {
        // The parentheses after `return` make the text an expression, so it must hold no
        // statements; those go through `faire`, or into a function the expression calls itself.
        const auto texte = evaluer(v, "(function () { return (" + expression + "); })()");
        // A failed evaluation becomes a string no test expects, so the comparison fails at the
        // caller and shows it.
        if (!texte) return "<erreur>";
        // With exceptions turned off, text that is not JSON gives a discarded value. The
        // comparison then fails instead of the parser throwing through the test.
        return json::parse(*texte, nullptr, false);
    }

    // Runs statements in the page.
    void faire(VueWeb& v, const std::string& instructions) {
        // The statements run inside a function, so their `var` and `function` names are gone at
        // the next call and helpers have to be sent again. The closing `return 0` gives the
        // evaluation a value. ASSERT leaves only this method: the calling test goes on after a
        // failure.
        ASSERT_TRUE(evaluer(v, "(function () { " + instructions + "; return 0; })()")) << instructions;
    }

    // Waits for at least one message of this type and returns the latest. It returns at once when
    // one is already there, so it suits a type the test has not triggered before; for repeated
    // ones, compare counts instead.
    json dernier(const std::string& type) {
        EXPECT_TRUE(attendre([&] { return !fenetre_.deType(type).empty(); }, 5s)) << type;
        const auto liste = fenetre_.deType(type);
        // After a failed wait the list is empty and `back()` would be undefined, so a null value
        // is returned and the caller's comparison fails.
        return liste.empty() ? json() : liste.back();
    }

    // Declared before `moteur_` on purpose: members are destroyed in reverse order, so the engine,
    // whose callback points here, goes first.
    FenetreEcoute fenetre_;
    std::unique_ptr<Moteur> moteur_;
    // Number of the last marker sent, shared by the pages of one test.
    int nourri_ = 0;
};

// ---------------------------------------------------------------- home page

json sitesDeBase() {
    // Tests rely on these positions: 0 Alpha, 1 the bare number 7, 2 Beta, 3 the folder. The 7 is
    // an entry the page cannot show and "note" a member it does not know; both must survive edits.
    // The folder has no id, as in an older list, so a test that does not want the page to ask for
    // one sets `[3]["id"]` first.
    return json::parse(R"([
      {"type": "site", "nom": "Alpha", "url": "https://alpha.example/"},
      7,
      {"type": "site", "nom": "Beta", "url": "https://beta.example/", "note": "gardée"},
      {"type": "dossier", "nom": "Lectures", "couleur": "bleu", "elements": [
        {"type": "site", "nom": "Gamma", "url": "https://gamma.example/"},
        {"type": "site", "nom": "Delta", "url": "https://delta.example/"}]}
    ])");
}

TEST_F(PagesE2e, AccueilMontreSitesEtDossiersEnTexteSeulement) {
    json etat = etatType();
    etat["raccourcis"] = sitesDeBase();
    // With an id in place the page has no reason to ask the browser for one.
    etat["raccourcis"][3]["id"] = "lectures";
    etat["raccourcis"].push_back({{"type", "site"},
                                  {"nom", "<img src=x onerror=\"document.title='pris'\">"},
                                  {"url", "javascript:document.title='pris'"}});
    auto v = ouvrir("index.html", etat);

    // Five names for five entries and the add button: the 7 gives no tile. The fourth name is
    // compared as raw text, so a page that built its tiles from markup would fail here and on the
    // image count below.
    EXPECT_EQ(js(*v, "Array.from(document.querySelectorAll('#tuiles .nom')).map(function (n) { return n.textContent; })"),
              json({"Alpha", "Beta", "Lectures", "<img src=x onerror=\"document.title='pris'\">", "Ajouter un site"}));
    EXPECT_EQ(js(*v, "document.querySelectorAll('#tuiles img').length"), 0);
    // The folder's tile is a button, not a link, so the links are Alpha, Beta and the javascript:
    // entry, whose href is replaced by "#". This also makes it index 2 in the click further down.
    EXPECT_EQ(js(*v, "Array.from(document.querySelectorAll('#tuiles a.ouvrir')).map(function (a) { return a.getAttribute('href'); })"),
              json({"https://alpha.example/", "https://beta.example/", "#"}));
    EXPECT_EQ(js(*v, "getComputedStyle(document.documentElement).getPropertyValue('--acc').trim()"), "61, 123, 255");
    // The state holds only the id "qwant" as the setting; the name shown comes from the matching
    // entry in "moteurs".
    EXPECT_EQ(js(*v, "document.getElementById('texte').placeholder"), "Cherche avec Qwant ou tape une adresse");

    // The address that is no web address goes to the browser as typed text, never runs here.
    faire(*v, "document.querySelectorAll('#tuiles a.ouvrir')[2].click()");
    ASSERT_TRUE(attendre([&] { return !fenetre_.textes.empty(); }, 5s));
    EXPECT_EQ(fenetre_.textes.back(), "javascript:document.title='pris'");
    EXPECT_NE(js(*v, "document.title"), "pris");

    // A folder opens on its sites.
    faire(*v, "document.querySelector('#tuiles button.ouvrir').click()");
    EXPECT_EQ(js(*v, "document.getElementById('dossier').open"), true);
    EXPECT_EQ(js(*v, "document.getElementById('nomDossier').value"), "Lectures");
    EXPECT_EQ(js(*v, "Array.from(document.querySelectorAll('#tuilesDossier .nom')).map(function (n) { return n.textContent; })"),
              json({"Gamma", "Delta"}));
}

TEST_F(PagesE2e, AccueilRechercheParLePont) {
    auto v = ouvrir("index.html", etatType());
    // Both submissions run in one script, the blank one first. If spaces alone were sent, they
    // would arrive ahead of "chat noir".
    faire(*v, "var t = document.getElementById('texte'); t.value = '   '; document.getElementById('recherche').requestSubmit();"
              "t.value = 'chat noir'; document.getElementById('recherche').requestSubmit()");
    ASSERT_TRUE(attendre([&] { return !fenetre_.textes.empty(); }, 5s));
    // Leaves time for a surplus message to arrive. Comparing the whole list afterwards then proves
    // that one text was sent, trimmed of nothing and joined by no other.
    laisserTourner(200ms);
    EXPECT_EQ(fenetre_.textes, std::vector<std::string>{"chat noir"});
}

TEST_F(PagesE2e, AccueilFondsSelonLEtat) {
    auto v = ouvrir("index.html", etatType());
    // `fond` and `image` go into the state, `classe` is the body class expected from them, and
    // `imagePosee` says whether the address must end up in the inline style of the backdrop.
    struct Cas {
        const char* fond;
        json image;
        const char* classe;
        bool imagePosee;
    };
    // Choosing "image" without a file falls back to the "fond-nuit" class. With an address the
    // page does not accept, the class stays "fond-image" but no background is set: one such
    // address is on another host, the other has a quote and a bracket that would close
    // `url("...")` and start a CSS rule of its own. The last row shows that a stored image is left
    // alone while "nuit" is chosen.
    const Cas cas[] = {
        {"anime", nullptr, "fond-anime", false},
        {"image", "sorvenia://fichiers/fond.png?v=1734355200123", "fond-image", true},
        {"image", nullptr, "fond-nuit", false},
        {"image", "https://ailleurs.example/fond.png", "fond-image", false},
        {"image", "sorvenia://fichiers/fond.png\");background:url(\"https://x", "fond-image", false},
        {"nuit", "sorvenia://fichiers/fond.png?v=1", "fond-nuit", false},
    };
    for (const Cas& c : cas) {
        json etat = etatType();
        etat["reglages"]["Fond"] = c.fond;
        etat["ajouts"]["fond"] = c.image;
        // The same page is fed row after row, so a row without an image also proves that the image
        // set by an earlier row has been removed.
        nourrir(*v, etat);
        EXPECT_EQ(js(*v, "document.body.className"), c.classe) << c.fond << c.image;
        const json image = js(*v, "document.getElementById('decor').style.backgroundImage");
        if (c.imagePosee) {
            // Only searched for, since the style reads back as a whole `url(...)` value around the
            // address.
            EXPECT_NE(image.get<std::string>().find(c.image.get<std::string>()), std::string::npos) << image;
        } else {
            EXPECT_EQ(image, "") << c.image;
        }
    }
}

// Each edit through the page's own controls, applied by the browser as it receives it, gives
// the stored list the user meant: unknown entries and members stay where they were.
TEST_F(PagesE2e, AccueilModifieLesSites) {
    json base = sitesDeBase();
    base[3]["id"] = "lectures";
    const json alpha = base[0], beta = base[2], dossier = base[3];
    const json gamma = dossier["elements"][0], delta = dossier["elements"][1];
    // Takes the object by value and returns the changed copy, so the originals can be used again
    // in other rows.
    auto avec = [](json objet, const char* cle, json valeur) { objet[cle] = std::move(valeur); return objet; };

    // Small helpers put in front of every step, because `faire` keeps nothing between calls.
    // `champ` fires "change" itself: setting `value` from a script raises no event, and the page
    // would not notice the edit.
    const std::string outils =
        "function tuile(ident) { return document.querySelector('[data-ident=\"' + ident + '\"]'); }"
        "function menu(ident) { tuile(ident).querySelector('.menu').click(); }"
        "function ouvrir(ident) { tuile(ident).querySelector('.ouvrir').click(); }"
        "function valider() { document.getElementById('formSite').requestSubmit(); }"
        "function champ(id, v) { var c = document.getElementById(id); c.value = v; c.dispatchEvent(new Event('change')); }";
    // The values of the tiles' `data-ident`. For a site: "s", the folder's id (empty at the top
    // level), a number that is 0 for these sites, and the address without its final slash. For a
    // folder: "d" and its id.
    const std::string a = "s::0:https://alpha.example", b = "s::0:https://beta.example", l = "d:lectures";
    const std::string g = "s:lectures:0:https://gamma.example";
    struct Cas {
        const char* nom;
        std::vector<std::string> etapes;  // each one edit; the browser's answer comes between
        json attendu;
    };
    const Cas cas[] = {
        {"ajout", {"ouvrir('ajout'); champ('urlSite', 'exemple.fr'); champ('nomSite', 'Ex'); valider()"},
         json::array({alpha, 7, beta, dossier, {{"type", "site"}, {"url", "https://exemple.fr"}, {"nom", "Ex"}}})},
        {"ajout sans nom", {"ouvrir('ajout'); champ('urlSite', 'https://www.lemonde.fr/'); valider()"},
         json::array({alpha, 7, beta, dossier, {{"type", "site"}, {"url", "https://www.lemonde.fr/"}, {"nom", "lemonde.fr"}}})},
        {"ajout dans le dossier", {"ouvrir('ajout'); champ('urlSite', 'x.fr'); champ('rangerSite', 'lectures'); valider()"},
         json::array({alpha, 7, beta,
                      avec(dossier, "elements", {gamma, delta, {{"type", "site"}, {"url", "https://x.fr"}, {"nom", "x.fr"}}})})},
        {"renommer", {"menu('" + a + "'); champ('nomSite', 'Alpha bis'); valider()"},
         json::array({avec(alpha, "nom", "Alpha bis"), 7, beta, dossier})},
        {"supprimer", {"menu('" + b + "'); document.getElementById('supprimer').click()"}, json::array({alpha, 7, dossier})},
        {"deplacer au clavier",
         {"tuile('" + a + "').querySelector('.ouvrir').dispatchEvent(new KeyboardEvent('keydown',"
          " { key: 'ArrowRight', altKey: true, bubbles: true }))"},
         json::array({beta, 7, alpha, dossier})},
        {"deplacer au dialogue", {"menu('" + b + "'); document.getElementById('apres').click()"},
         json::array({alpha, 7, dossier, beta})},
        {"deplacer deux fois au dialogue", {"menu('" + a + "'); document.getElementById('apres').click()",
                                            "document.getElementById('apres').click()"},
         json::array({beta, 7, dossier, alpha})},
        {"ranger dans un dossier", {"menu('" + b + "'); champ('rangerSite', 'lectures'); valider()"},
         json::array({alpha, 7, avec(dossier, "elements", {gamma, delta, beta})})},
        {"nouveau dossier", {"menu('" + a + "'); champ('rangerSite', 'nouveau'); champ('nomNouveau', 'Travail'); valider()"},
         json::array({7, beta, dossier, {{"type", "dossier"}, {"id", "n1"}, {"nom", "Travail"}, {"elements", json::array({alpha})}}})},
        {"sortir d'un dossier", {"ouvrir('" + l + "'); menu('" + g + "'); champ('rangerSite', ''); valider()"},
         json::array({alpha, 7, beta, avec(dossier, "elements", json::array({delta})), gamma})},
        {"renommer le dossier", {"ouvrir('" + l + "'); champ('nomDossier', 'À lire')"},
         json::array({alpha, 7, beta, avec(dossier, "nom", "À lire")})},
        {"defaire le dossier", {"ouvrir('" + l + "'); document.getElementById('defaire').click()"},
         json::array({alpha, 7, beta, gamma, delta})},
        {"vider le dossier", {"ouvrir('" + l + "'); menu('" + g + "'); document.getElementById('supprimer').click()",
                              "menu('s:lectures:0:https://delta.example'); document.getElementById('supprimer').click()"},
         json::array({alpha, 7, beta})},
    };
    json etat = etatType();
    etat["raccourcis"] = base;
    // One page serves the whole table, so each row has to leave it as it found it; the end of the
    // loop takes care of that.
    auto v = ouvrir("index.html", etat);
    for (const Cas& c : cas) {
        // The page stands for the browser here: it stores each edit and sends the snapshot.
        json stockee = base;
        // Starts again with each row, which is why the new folder's id is "n1" in the expected
        // list.
        int ids = 0;
        for (const std::string& etape : c.etapes) {
            const std::size_t avant = fenetre_.deType("sites").size();
            faire(*v, outils + etape);
            rattraper(*v);
            const auto ops = fenetre_.deType("sites");
            // One step must give exactly one message. ASSERT because the next line reads
            // `ops.back()`, which would otherwise be an older edit or nothing.
            ASSERT_EQ(ops.size(), avant + 1) << c.nom << ": " << etape;
            // The edit is applied by the browser's own function, with predictable ids in place of
            // its generator. An empty result means the edit was refused: the list stays as it was
            // and the snapshot below brings it back to the page.
            if (auto r = appliquerOperation(stockee, ops.back(), [&] { return "n" + std::to_string(++ids); })) stockee = *r;
            etat["raccourcis"] = stockee;
            // Feeding the result between steps matters for rows with two steps: the second one
            // acts on the dialog and tiles as the answer left them.
            nourrir(*v, etat);
        }
        EXPECT_EQ(stockee, c.attendu) << c.nom;
        // Dialogs are closed before the base list returns, since an open one would follow the new
        // list and carry over into the next row.
        faire(*v, "['site', 'dossier'].forEach(function (id) { var d = document.getElementById(id); if (d.open) d.close(); })");
        etat["raccourcis"] = base;
        nourrir(*v, etat);
    }
}

// A snapshot while the site dialog is open keeps what the user typed and follows the site:
// moved elsewhere, the edit goes there; gone, the dialog adds it back.
TEST_F(PagesE2e, AccueilSuitLeSiteEditeQuandLaListeChange) {
    json base = sitesDeBase();
    base[3]["id"] = "lectures";
    json deplace = base;  // Beta moved into the folder elsewhere
    // Copied into the folder before the erase. The other way round, the folder would have slid
    // from index 3 to 2 and Beta would be gone.
    deplace[3]["elements"].push_back(deplace[2]);
    deplace.erase(2);
    json parti = base;
    parti.erase(2);
    // The expected message names the site by address and by the folder it sits in now, "lectures",
    // not by where it was when the dialog opened. For the site that is gone, the empty "vers"
    // stands for the top level.
    const struct {
        const char* nom;
        json liste;
        const char* titre;
        json envoi;
    } cas[] = {
        {"deplace", deplace, "Modifier le site",
         {{"type", "sites"}, {"op", "modifier"}, {"element", {{"url", "https://beta.example/"}, {"dossier", "lectures"}}},
          {"nom", "Bêta"}, {"url", "https://beta.example/"}}},
        {"parti", parti, "Ajouter un site",
         {{"type", "sites"}, {"op", "ajouter"}, {"nom", "Bêta"}, {"url", "https://beta.example/"}, {"vers", json::object()}}},
    };
    json etat = etatType();
    for (const auto& c : cas) {
        etat["raccourcis"] = base;
        auto v = ouvrir("index.html", etat);
        // The name is set without a "change" event and not submitted: it exists only in the field,
        // which the next snapshot must not overwrite.
        faire(*v, "document.querySelector('[data-ident=\"s::0:https://beta.example\"] .menu').click();"
                  "document.getElementById('nomSite').value = 'Bêta'");
        etat["raccourcis"] = c.liste;
        nourrir(*v, etat);
        // Title and remove button show which mode the dialog is in: removing is offered while the
        // site exists and hidden once the dialog would add it.
        EXPECT_EQ(js(*v, "[document.getElementById('site').open, document.getElementById('titreSite').textContent,"
                         " document.getElementById('nomSite').value, document.getElementById('supprimer').hidden]"),
                  json({true, c.titre, "Bêta", c.envoi["op"] == "ajouter"}))
            << c.nom;
        // Messages from the previous row's page are still in the list, hence the count.
        const std::size_t avant = fenetre_.deType("sites").size();
        faire(*v, "document.getElementById('formSite').requestSubmit()");
        rattraper(*v);
        ASSERT_EQ(fenetre_.deType("sites").size(), avant + 1) << c.nom;
        EXPECT_EQ(fenetre_.deType("sites").back(), c.envoi) << c.nom;
    }
}

// Folders of an older list get their ids from the browser, asked once for a list.
TEST_F(PagesE2e, AccueilDemandeUneFoisLesIdsDesDossiers) {
    // The folder is left without an id here, which is what triggers the request.
    json etat = etatType();
    etat["raccourcis"] = sitesDeBase();
    auto v = ouvrir("index.html", etat);
    nourrir(*v, etat);  // the same list again, as a refused edit brings it back
    rattraper(*v);
    // The whole list is compared: one "identifier" after two identical snapshots. Asking each time
    // could go on forever if the browser answered with an unchanged list.
    EXPECT_EQ(fenetre_.deType("sites"), std::vector<json>{json({{"type", "sites"}, {"op", "identifier"}})});

    etat["raccourcis"][3]["id"] = "lectures";
    nourrir(*v, etat);
    EXPECT_EQ(js(*v, "document.querySelectorAll('[data-ident=\"d:lectures\"]').length"), 1);
    rattraper(*v);
    // The list with ids prompts no further request, so the total is still the one from before.
    EXPECT_EQ(fenetre_.deType("sites").size(), 1u);
}

// ---------------------------------------------------------------- settings page

TEST_F(PagesE2e, ParametresMontrentLEtat) {
    json etat = etatType();
    etat["majPrete"] = "2.5.0";
    auto v = ouvrir("parametres.html", etat);
    // Collects every switch that has a `data-cle` and compares the full set, so a switch added to
    // the page or taken out has to be changed here as well.
    EXPECT_EQ(js(*v, "(function () { var r = {}; document.querySelectorAll('input[data-cle]').forEach(function (c) {"
                     " r[c.dataset.cle] = c.checked; }); return r; })()"),
              json({{"SitesSombres", false}, {"Animations", true}, {"ReprendreSession", true}, {"GoogleSorvenia", true},
                    {"Bloqueur", true}, {"ModeStudio", true}, {"Synchro", true}, {"MisesAJour", false}}));
    // Strings, because a field's `value` is text even when the setting is a number.
    EXPECT_EQ(js(*v, "[document.querySelector('[data-nombre=DechargementMinutes]').value,"
                     " document.querySelector('[data-nombre=VeilleSecondes]').value]"),
              json({"12", "45"}));
    EXPECT_EQ(js(*v, "document.getElementById('moteur').value"), "qwant");
    EXPECT_EQ(js(*v, "document.getElementById('moteur').options.length"), 5);
    EXPECT_EQ(js(*v, "document.querySelectorAll('input[name=accent]').length"), 9);
    EXPECT_EQ(js(*v, "document.querySelector('input[name=accent]:checked').value"), "#3d7bff");
    EXPECT_EQ(js(*v, "document.querySelector('input[name=accent]:checked').getAttribute('aria-label')"), "Océan");
    EXPECT_EQ(js(*v, "document.querySelector('input[name=fond]:checked').value"), "nuit");
    // The state has no "FondFichier", so there is no image to choose yet. The test of the commands
    // sets one to enable this option.
    EXPECT_EQ(js(*v, "document.querySelector('input[name=fond][value=image]').disabled"), true);
    EXPECT_EQ(js(*v, "[document.getElementById('vpn').checked, document.getElementById('vpnEtat').textContent]"),
              json({true, "Connexion…"}));
    EXPECT_EQ(js(*v, "[document.getElementById('studio').hidden, document.getElementById('studioTitre').textContent]"),
              json({false, "Mode studio actif : <b>Bitwig</b> est ouvert."}));
    EXPECT_EQ(js(*v, "document.getElementById('synchro').textContent"), "Synchronisé à 14:02 <i>ok</i>");
    EXPECT_EQ(js(*v, "document.querySelectorAll('main b b, main i').length"), 0);
    EXPECT_EQ(js(*v, "document.getElementById('version').textContent"), "2.4.1");
    EXPECT_EQ(js(*v, "document.getElementById('maj').textContent"),
              "La version 2.5.0 est prête : elle s'installera quand tu quitteras SORVENIA.");

    // Update answers and the data clearing's end show at once.
    const std::pair<json, const char*> reponses[] = {
        {{{"type", "maj"}, {"etat", "recherche"}}, "Recherche en cours…"},
        {{{"type", "maj"}, {"etat", "a-jour"}}, "Tu as la dernière version."},
        {{{"type", "maj"}, {"etat", "erreur"}}, "La recherche n'a pas abouti. Réessaie plus tard."},
        {{{"type", "maj"}, {"etat", "non-signee"}}, "La mise à jour n'est pas signée."},
        {{{"type", "maj"}, {"etat", "signature-fausse"}}, "La signature de la mise à jour ne correspond pas."},
        {{{"type", "maj"}, {"etat", "cle-inconnue"}}, "La mise à jour est signée d'une clé inconnue."},
        {{{"type", "maj"}, {"etat", "expiree"}}, "La mise à jour a expiré."},
        {{{"type", "maj"}, {"etat", "plus-ancienne"}}, "Cette version n'est pas plus récente que la tienne."},
    };
    for (const auto& [reponse, texte] : reponses) {
        // Sent without a marker, so the text is polled for. The texts differ from row to row, so a
        // match cannot be left over from the previous answer.
        Moteur::envoyer(*v, reponse);
        EXPECT_TRUE(attendre([&] { return js(*v, "document.getElementById('maj').textContent") == texte; }, 5s)) << texte;
    }
    Moteur::envoyer(*v, {{"type", "efface"}});
    EXPECT_TRUE(attendre([&] { return js(*v, "document.getElementById('efface').textContent") == "C'est effacé."; }, 5s));

    // The relay out of reach: still on, and said.
    etat["vpn"] = "injoignable";
    nourrir(*v, etat);
    EXPECT_TRUE(attendre([&] {
        return js(*v, "[document.getElementById('vpn').checked, document.getElementById('vpnEtat').textContent]") ==
               json({true, "Le relais ne répond pas"});
    }, 5s));

    etat["ajouts"]["studio"] = nullptr;
    // "Vpn" under "reglages" is still true at this point, yet the box must be unticked: it follows
    // the connection's state, not the stored setting.
    etat["vpn"] = "eteint";
    nourrir(*v, etat);
    EXPECT_EQ(js(*v, "[document.getElementById('studio').hidden, document.getElementById('vpn').checked]"), json({true, false}));
}

// Why a check in the background refused the service's offer shows as the page opens; an
// unknown reason shows nothing of itself.
TEST_F(PagesE2e, ParametresDisentPourquoiLaMiseAJourAEteRefusee) {
    // The unknown reason must leave just a no-break space in the line, neither its own text nor
    // its markup.
    const std::pair<json, const char*> cas[] = {
        {"signature-fausse", "La signature de la mise à jour ne correspond pas."},
        {"expiree", "La mise à jour a expiré."},
        {"<b>autre</b>", "\u00a0"},
    };
    for (const auto& [refus, texte] : cas) {
        json etat = etatType();
        etat["majRefus"] = refus;
        // A new page for each reason, so a text can only come from the snapshot it opened with.
        auto v = ouvrir("parametres.html", etat);
        EXPECT_EQ(js(*v, "document.getElementById('maj').textContent"), texte) << refus;
    }
}

// Each control sends exactly the command the browser reads, with a value it accepts.
TEST_F(PagesE2e, ParametresEnvoientLesCommandes) {
    json etat = etatType();
    // Without a stored file the image backdrop is disabled and its click below would send nothing.
    etat["reglages"]["FondFichier"] = "fond.png";
    auto v = ouvrir("parametres.html", etat);
    // The common shape of a settings change: the key and its new value, typed as the browser
    // stores it, not as the field's text.
    auto changer = [](const char* cle, json valeur) { return json{{"type", "changer"}, {"cle", cle}, {"valeur", valeur}}; };
    const std::string basculer = "function basculer(cle) { document.querySelector('[data-cle=' + cle + ']').click(); }"
                                 "function nombre(cle, v) { var c = document.querySelector('[data-nombre=' + cle + ']');"
                                 "  c.value = v; c.dispatchEvent(new Event('change')); }"
                                 "function choisir(id, v) { var c = document.getElementById(id); c.value = v;"
                                 "  c.dispatchEvent(new Event('change')); }";
    // The page is not fed again between rows, so they build on one another and their order counts.
    // Numbers are brought into range before sending: 5000 minutes become 1440, -3 seconds become
    // 0, and 90.7 is cut to 90. A custom colour is sent in lower case. The second clearing row
    // first unticks the history, ticked by default, then ticks cookies and cache, so only those
    // two are listed.
    const std::pair<std::string, json> cas[] = {
        {"basculer('SitesSombres')", changer("SitesSombres", true)},
        {"basculer('Animations')", changer("Animations", false)},
        {"basculer('ReprendreSession')", changer("ReprendreSession", false)},
        {"basculer('GoogleSorvenia')", changer("GoogleSorvenia", false)},
        {"basculer('Bloqueur')", changer("Bloqueur", false)},
        {"basculer('ModeStudio')", changer("ModeStudio", false)},
        {"basculer('Synchro')", changer("Synchro", false)},
        {"basculer('MisesAJour')", changer("MisesAJour", true)},
        {"nombre('DechargementMinutes', '5000')", changer("DechargementMinutes", 1440)},
        {"nombre('VeilleSecondes', '-3')", changer("VeilleSecondes", 0)},
        {"nombre('VeilleSecondes', '90.7')", changer("VeilleSecondes", 90)},
        {"choisir('moteur', 'ecosia')", changer("Moteur", "ecosia")},
        {"document.querySelector('input[name=accent][value=\"#22c28a\"]').click()", changer("Accent", "#22c28a")},
        {"choisir('accentPerso', '#AB12CD')", changer("Accent", "#ab12cd")},
        {"document.querySelector('input[name=fond][value=anime]').click()", changer("Fond", "anime")},
        {"document.querySelector('input[name=fond][value=image]').click()", changer("Fond", "image")},
        {"document.getElementById('vpn').click()", changer("Vpn", false)},
        // By default the history of the last hour, once confirmed.
        {"document.getElementById('effacer').click(); document.getElementById('effacerOui').click()",
         {{"type", "effacer"}, {"quoi", {"historique"}}, {"periode", "heure"}}},
        {"document.querySelector('input[name=quoi][value=historique]').click();"
         "document.querySelector('input[name=quoi][value=cookies]').click();"
         "document.querySelector('input[name=quoi][value=cache]').click();"
         "document.querySelector('input[name=periode][value=tout]').click();"
         "document.getElementById('effacer').click(); document.getElementById('effacerOui').click()",
         {{"type", "effacer"}, {"quoi", {"cookies", "cache"}}, {"periode", "tout"}}},
        {"document.getElementById('majs').click()", {{"type", "majs"}}},
        {"document.getElementById('defaut').click()", {{"type", "defaut"}}},
    };
    for (const auto& [script, attendu] : cas) {
        // Counts commands of every type, so a control that also sent something else would fail the
        // exact count below.
        const std::size_t avant = fenetre_.commandes.size();
        faire(*v, basculer + script);
        ASSERT_TRUE(attendre([&] { return fenetre_.commandes.size() > avant; }, 5s)) << script;
        EXPECT_EQ(fenetre_.commandes.back(), attendu) << script;
        EXPECT_EQ(fenetre_.commandes.size(), avant + 1) << script;
    }
}

TEST_F(PagesE2e, ParametresEnvoientLImageChoisieEnAdresseDeDonnees) {
    // A script cannot put a path into a file field, so the file is built in memory and handed over
    // through a `DataTransfer`, followed by the "change" event the chooser would raise.
    auto v = ouvrir("parametres.html", etatType());
    // A 1×1 PNG, as if chosen in the file chooser.
    faire(*v, R"(var octets = Uint8Array.from(atob('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=='),
                function (c) { return c.charCodeAt(0); });
              var t = new DataTransfer();
              t.items.add(new File([octets], 'fond.png', { type: 'image/png' }));
              var f = document.getElementById('image');
              f.files = t.files;
              f.dispatchEvent(new Event('change')))");
    // The command may come after the script has returned, so this waits for it.
    const json fond = dernier("fond");
    // The same base64 text that was decoded into the file: the bytes must come back unchanged,
    // behind the file's own type.
    EXPECT_EQ(fond["image"], "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

    // Another kind of file never leaves the page.
    faire(*v, R"(var t = new DataTransfer();
              t.items.add(new File(['<svg/>'], 'x.svg', { type: 'image/svg+xml' }));
              var f = document.getElementById('image');
              f.files = t.files;
              f.dispatchEvent(new Event('change')))");
    // Nothing is expected, so there is no event to wait for; the pause gives a wrong message time
    // to arrive. The single "fond" counted next is the PNG from before.
    laisserTourner(300ms);
    EXPECT_EQ(fenetre_.deType("fond").size(), 1u);
    EXPECT_EQ(js(*v, "document.getElementById('fondMessage').textContent"),
              "Choisis un fichier JPG, PNG, WebP ou GIF de 15 Mo au plus.");
}

// ---------------------------------------------------------------- history page

TEST_F(PagesE2e, HistoriqueParJourCherchePendantLaFrappeEtOublie) {
    auto v = ouvrir("historique.html", etatType(), "historique");
    // The page asks for the full history as it opens, with an empty search.
    EXPECT_EQ(fenetre_.deType("historique").front(), json({{"type", "historique"}, {"q", ""}}));

    // Times built in the page's own time zone: today 09:05 and 08:00, yesterday 23:59, and a day long ago.
    const json temps = js(*v, "(function () { var d = new Date(); d.setHours(9, 5, 0, 0); var a = d.getTime();"
                              " d.setHours(8, 0, 0, 0); var b = d.getTime();"
                              " d.setDate(d.getDate() - 1); d.setHours(23, 59, 0, 0); var c = d.getTime();"
                              " var e = new Date(2021, 2, 14, 16, 30).getTime(); return [a, b, c, e]; })()");
    // Newest first, the order the rows and day headings are expected in. The second entry has no
    // title and an address that is not a web one, to test both fallbacks in one row.
    const json entrees = json::array({
        {{"t", temps[0]}, {"u", "https://a.example/page"}, {"ti", "<script>document.title='pris'</script>A"}},
        {{"t", temps[1]}, {"u", "javascript:document.title='pris'"}, {"ti", ""}},
        {{"t", temps[2]}, {"u", "https://www.b.example/"}, {"ti", "Page B"}},
        {{"t", temps[3]}, {"u", "https://c.example/"}, {"ti", "Page C"}},
    });
    Moteur::envoyer(*v, {{"type", "historique"}, {"entrees", entrees}});
    ASSERT_TRUE(attendre([&] { return js(*v, "document.querySelectorAll('.visite').length") == 4; }, 5s));

    EXPECT_EQ(js(*v, "Array.from(document.querySelectorAll('.jour h2')).map(function (h) { return h.textContent; })"),
              json({"Aujourd'hui", "Hier", "Dimanche 14 mars 2021"}));
    EXPECT_EQ(js(*v, "Array.from(document.querySelectorAll('.visite')).map(function (l) {"
                     " return [l.querySelector('time').textContent, l.querySelector('a').textContent,"
                     " l.querySelector('a').getAttribute('href'), l.querySelector('small').textContent]; })"),
              json({{"09:05", "<script>document.title='pris'</script>A", "https://a.example/page", "a.example"},
                    {"08:00", "javascript:document.title='pris'", "#", "javascript:document.title='pris'"},
                    {"23:59", "Page B", "https://www.b.example/", "b.example"},
                    {"16:30", "Page C", "https://c.example/", "c.example"}}));
    EXPECT_EQ(js(*v, "document.querySelectorAll('#liste script').length"), 0);
    EXPECT_NE(js(*v, "document.title"), "pris");

    // Typing asks the browser again, with what is typed.
    faire(*v, "var q = document.getElementById('q'); q.value = 'pa'; q.dispatchEvent(new Event('input'));"
              "q.value = 'page'; q.dispatchEvent(new Event('input'))");
    // Two requests at least: the one sent on opening and one for the typing. The pause that
    // follows lets a later one arrive, so that the last request can be checked against the final
    // text, "page". Whether "pa" was also sent is left open.
    ASSERT_TRUE(attendre([&] { return fenetre_.deType("historique").size() >= 2; }, 5s));
    laisserTourner(300ms);
    EXPECT_EQ(fenetre_.deType("historique").back(), json({{"type", "historique"}, {"q", "page"}}));

    // Forgetting one visit removes its row, and its day when it was the day's last.
    faire(*v, "document.querySelectorAll('.visite .oublier')[3].click()");
    // Time and address together name the visit, as the same address can have been visited more
    // than once.
    EXPECT_EQ(dernier("oublier"), json({{"type", "oublier"}, {"t", temps[3]}, {"u", "https://c.example/"}}));
    // Read without any answer from the browser: the page removes the row itself. Page C was alone
    // on its day, so 4 rows and 3 days become 3 and 2.
    EXPECT_EQ(js(*v, "[document.querySelectorAll('.visite').length, document.querySelectorAll('.jour').length]"), json({3, 2}));

    // Clearing everything asks once more first.
    faire(*v, "document.getElementById('tout').click()");
    // The first click must only ask for confirmation; the pause gives a wrong message time to show
    // up before the list is checked.
    laisserTourner(200ms);
    EXPECT_TRUE(fenetre_.deType("oublierTout").empty());
    faire(*v, "document.getElementById('tout').click()");
    EXPECT_EQ(dernier("oublierTout"), json({{"type", "oublierTout"}}));
    Moteur::envoyer(*v, {{"type", "historique"}, {"entrees", json::array()}});
    EXPECT_TRUE(attendre([&] { return js(*v, "document.querySelectorAll('.visite').length") == 0; }, 5s));
    // The search field still holds "page", so the text speaks of the search and not of an empty
    // history.
    EXPECT_EQ(js(*v, "document.querySelector('.vide').textContent"), "Rien ne correspond à ta recherche.");
}

// Each row's letter stands for its site's own name; an address in digits has none, and its
// first digit stands for it.
TEST_F(PagesE2e, HistoriqueLettreDuSite) {
    auto v = ouvrir("historique.html", etatType(), "historique");
    const json entrees = json::array({
        {{"t", 4'000'000'000'000}, {"u", "https://fr.wikipedia.org/wiki/Pomme"}, {"ti", "Pomme"}},
        {{"t", 3'000'000'000'000}, {"u", "http://127.0.0.1:8080/x"}, {"ti", "Local"}},
        {{"t", 2'000'000'000'000}, {"u", "http://[::1]:8080/"}, {"ti", "Six"}},
        {{"t", 1'000'000'000'000}, {"u", "https://alice@www.exemple.fr/"}, {"ti", "Exemple"}},
    });
    Moteur::envoyer(*v, {{"type", "historique"}, {"entrees", entrees}});
    ASSERT_TRUE(attendre([&] { return js(*v, "document.querySelectorAll('.visite').length") == 4; }, 5s));
    // The selector is placed between single quotes in the script, so it must not contain any
    // itself.
    auto textes = [&](const std::string& selecteur) {
        return js(*v, "Array.from(document.querySelectorAll('" + selecteur + "')).map(function (l) {"
                      " return l.textContent; })");
    };
    EXPECT_EQ(textes(".visite .lettre"), json({"W", "1", "1", "E"}));
    EXPECT_EQ(textes(".visite small"), json({"fr.wikipedia.org", "127.0.0.1", "[::1]", "exemple.fr"}));
}

// ---------------------------------------------------------------- search-engine theme

// The shipped script run with the location it would see: it acts on the search pages only.
TEST_F(PagesE2e, ThemeGoogleSurSesPagesDeRechercheSeulement) {
    // An empty page from the local server, so any style found later can only come from the script
    // under test.
    serveur_.page("/vide.html", "text/html", "<!doctype html><title>vide</title><p>rien");
    auto v = moteur_->fabrique().creer();
    ASSERT_TRUE(charger(*v, serveur_.adresse("/vide.html")));
    const std::string script = test::DossierTemp::lire(pages() / "google.js");
    // As a JSON value, `dump()` turns the whole script into a quoted and escaped string that can
    // be placed inside another script.
    const json texte = script;
    struct Cas {
        const char* hote;
        const char* protocole;
        const char* chemin;
        bool accent;
        bool style;
    };
    // The first three rows are search pages under different country endings and must get the
    // style. Each other row changes one thing: the path, the subdomain, a host that merely
    // contains the name, the protocol, or a missing accent.
    const Cas cas[] = {
        {"www.google.com", "https:", "/search", true, true},
        {"www.google.fr", "https:", "/", true, true},
        {"google.co.uk", "https:", "/search", true, true},
        {"www.google.com", "https:", "/maps", true, false},
        {"mail.google.com", "https:", "/search", true, false},
        {"google.com.evil.example", "https:", "/search", true, false},
        {"notgoogle.com", "https:", "/search", true, false},
        {"www.google.com", "file:", "/search", true, false},
        {"www.google.com", "https:", "/search", false, false},
    };
    for (const Cas& c : cas) {
        // Holds just the three members of `location` the script is given to see.
        const json lieu = {{"hostname", c.hote}, {"protocol", c.protocole}, {"pathname", c.chemin}};
        const std::string accent = c.accent ? R"({acc: "61, 123, 255", hi: "133, 179, 255", lo: "7, 52, 126"})" : "undefined";
        // The style of the previous row is removed first, or it would be taken for the result of a
        // row that expects none. `new Function('location', ...)` makes `location` a parameter that
        // hides the real one, so the script believes it runs at the address of the row while the
        // page stays on the local server.
        faire(*v, "var s = document.getElementById('sorvenia-google'); if (s) s.remove();"
                  "window.__SORVENIA_ACCENT = " + accent + ";"
                  "(new Function('location', " + texte.dump() + "))(" + lieu.dump() + ")");
        const json style = js(*v, "(document.getElementById('sorvenia-google') || {}).textContent || ''");
        // A missing element reads as an empty string, so this checks that the style exists exactly
        // when the row expects it.
        EXPECT_EQ(!style.get<std::string>().empty(), c.style) << c.hote << c.chemin;
        if (c.style) {
            // The accent handed over through `window.__SORVENIA_ACCENT` must really be used in the
            // style, not just a fixed colour.
            EXPECT_NE(style.get<std::string>().find("61, 123, 255"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace sorvenia
