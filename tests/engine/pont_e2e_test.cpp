// The page bridge in a real engine: only an internal page, in its own top frame, reaches its
// window; everything an ordinary page or frame tries is dropped.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/moteur.hpp"
#include "support/dossier_temp.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

using test::DossierTemp;
using namespace std::chrono_literals;

// Records whatever the bridge delivers to a window, so a test can check both what arrived and what
// did not. It owns exactly the views listed in vues, as raw pointers that the test must keep
// alive.
class FenetreEssai : public DestinatairePont {
public:
    // A text leaves commande null and a command leaves texte empty; types() tells them apart by
    // that.
    struct Recu {
        const VueWeb* vue;
        std::string texte;
        nlohmann::json commande;
    };
    bool possede(const VueWeb& v) const override { return std::find(vues.begin(), vues.end(), &v) != vues.end(); }
    void ouvrirTexte(VueWeb& v, const std::string& t) override { recus.push_back({&v, t, nullptr}); }
    void commande(VueWeb& v, const nlohmann::json& m) override { recus.push_back({&v, "", m}); }
    // Lists the deliveries in order of arrival. A text gets the prefix "texte:", so it cannot pass
    // for a command of the same name.
    std::vector<std::string> types() const {
        std::vector<std::string> t;
        for (const Recu& r : recus) t.push_back(r.commande.is_object() ? r.commande.value("type", "?") : "texte:" + r.texte);
        return t;
    }

    std::vector<const VueWeb*> vues;
    std::vector<Recu> recus;
};

// What a hostile page tries, from the top frame or from a frame inside an internal page.
constexpr const char* attaque = R"(<!doctype html><title>attaque</title><script>
function essayer(f) { try { f(); } catch (e) {} }
essayer(function () { window.webkit.messageHandlers.sorvenia.postMessage('{"type":"direct"}'); });
essayer(function () { document.dispatchEvent(new CustomEvent("sorvenia-pont", { detail: '{"type":"evenement"}' })); });
essayer(function () { window.chrome.webview.postMessage({ type: "chrome" }); });
essayer(function () { parent.document.dispatchEvent(new CustomEvent("sorvenia-pont", { detail: '{"type":"parent"}' })); });
essayer(function () { parent.postMessage('{"type":"postmessage"}', "*"); });
essayer(function () { top.chrome.webview.postMessage({ type: "top" }); });
essayer(function () { top.webkit.messageHandlers.sorvenia.postMessage('{"type":"topdirect"}'); });
document.title = "essaye";
</script>)";

class PontE2e : public test::BancWebkit {
protected:
    // Pages from serveur_ come over http and so count as ordinary ones; internal pages are files
    // that each test writes under pages(). The bridge gets its windows through a function, with
    // autre_ ahead of fenetre_.
    PontE2e() {
        serveur_.page("/attaque.html", "text/html", attaque);
        // This page defines the receiver itself, so a message that ran there would change its
        // title to "vole:etat".
        serveur_.page("/piege.html", "text/html",
                      "<title>piege</title><script>window.__sorveniaRecevoir = function (m) { document.title = 'vole:' + m.type; };"
                      "window.chrome = { webview: { addEventListener: function () {} } };</script>");
        moteur_ = std::make_unique<Moteur>(reglages(), chemins(), [this] { return std::vector<DestinatairePont*>{&autre_, &fenetre_}; });
    }

    // The view joins fenetre_ before it loads anything, because a page may speak as soon as its
    // script runs.
    std::unique_ptr<VueWeb> vue() {
        auto v = moteur_->fabrique().creer();
        fenetre_.vues.push_back(v.get());
        return v;
    }

    FenetreEssai autre_, fenetre_;
    // Declared after the windows, so it is destroyed before them: its function returns their
    // addresses.
    std::unique_ptr<Moteur> moteur_;
};

TEST_F(PontE2e, PageInterneParleASaFenetreEtRecoitLesReponses) {
    // Six messages leave this page and three must arrive: the blank text, the array and the number
    // are dropped. "fin" goes last, so its arrival shows that the earlier ones were already
    // handled.
    DossierTemp::ecrire(pages() / "essai.html", R"(<!doctype html><title>essai</title><script>
chrome.webview.addEventListener("message", function (e) { document.title = "recu:" + e.data.type + ":" + e.data.n; });
chrome.webview.addEventListener("autre", function () { document.title = "mauvais"; });
chrome.webview.postMessage({ type: "bonjour", n: 1 });
chrome.webview.postMessage("  chat noir ");
chrome.webview.postMessage("   ");
chrome.webview.postMessage([1, 2]);
chrome.webview.postMessage(3);
chrome.webview.postMessage({ type: "fin" });
</script>)");
    auto v = vue();
    // A second view with its own window: autre_ is asked first, does not own v and must receive
    // nothing.
    auto autreVue = moteur_->fabrique().creer();
    autre_.vues.push_back(autreVue.get());
    ASSERT_TRUE(charger(*v, "sorvenia://accueil/essai.html"));
    ASSERT_TRUE(attendre([&] { return fenetre_.recus.size() >= 3; }, 5s));
    EXPECT_EQ(fenetre_.types(), (std::vector<std::string>{"bonjour", "texte:  chat noir ", "fin"}));
    EXPECT_EQ(fenetre_.recus[0].vue, v.get());
    EXPECT_EQ(fenetre_.recus[0].commande, (nlohmann::json{{"type", "bonjour"}, {"n", 1}}));
    EXPECT_TRUE(autre_.recus.empty());

    // The other direction: the page writes the type and n it receives into its title, hence
    // "recu:etat:2". The listener for "autre" must stay silent, or the title would be "mauvais".
    Moteur::envoyer(*v, {{"type", "etat"}, {"n", 2}});
    EXPECT_TRUE(attendre([&] { return v->titre() == "recu:etat:2"; }, 5s)) << v->titre();
}

TEST_F(PontE2e, PageOrdinaireIgnoree) {
    auto v = vue();
    ASSERT_TRUE(charger(*v, serveur_.adresse("/attaque.html")));
    // The script sets this title after its last try, and each try catches its own exception, so
    // all of them have run by now.
    ASSERT_TRUE(attendre([&] { return v->titre() == "essaye"; }, 5s));
    // A message that must not come cannot be awaited, so the loop runs a little longer to let a
    // late one show up.
    laisserTourner(300ms);
    EXPECT_TRUE(fenetre_.recus.empty()) << fenetre_.types().front();
    // The result comes back as JSON text, hence the inner quotes around the two joined
    // "undefined".
    EXPECT_EQ(evaluer(*v, "typeof window.chrome + typeof window.__sorveniaRecevoir"), "\"undefinedundefined\"");
}

TEST_F(PontE2e, CadreHttpDansUnePageInterneIgnore) {
    // The internal page itself sends "controle" once the frame has loaded. This shows that the
    // bridge works here, so the silence of the frame means something.
    DossierTemp::ecrire(pages() / "cadre.html",
                        "<!doctype html><title>cadre</title><iframe src=\"" + serveur_.adresse("/attaque.html") +
                            "\" onload=\"chrome.webview.postMessage({type: 'controle'})\"></iframe>");
    auto v = vue();
    ASSERT_TRUE(charger(*v, "sorvenia://accueil/cadre.html"));
    ASSERT_TRUE(attendre([&] { return !fenetre_.recus.empty(); }, 5s));
    // Without this check, a frame that never fetched the page would pass the test too.
    ASSERT_TRUE(serveur_.atteint("127.0.0.1", "/attaque.html"));
    laisserTourner(300ms);
    EXPECT_EQ(fenetre_.types(), (std::vector<std::string>{"controle"}));
}

TEST_F(PontE2e, PageQuiAQuitteLaPageInterneIgnoree) {
    DossierTemp::ecrire(pages() / "depart.html",
                        "<!doctype html><title>depart</title><script>chrome.webview.postMessage({type: 'avant'});"
                        "location.href = '" + serveur_.adresse("/attaque.html") + "';</script>");
    auto v = vue();
    // The page leaves as soon as its script runs, so the test waits for the title of the page it
    // ends on. The view belongs to fenetre_ throughout: only the change of page can explain why
    // "avant" arrives and the later tries do not.
    v->charger("sorvenia://accueil/depart.html");
    ASSERT_TRUE(attendre([&] { return v->titre() == "essaye"; }, 10s));
    laisserTourner(300ms);
    EXPECT_EQ(fenetre_.types(), (std::vector<std::string>{"avant"}));
}

TEST_F(PontE2e, EnvoyerAUnePageOrdinaireNeLuiDonneRien) {
    auto v = vue();
    ASSERT_TRUE(charger(*v, serveur_.adresse("/piege.html")));
    // The page has a receiver ready, so only the protocol test inside the sent script keeps the
    // message from it.
    Moteur::envoyer(*v, {{"type", "etat"}});
    laisserTourner(300ms);
    EXPECT_EQ(evaluer(*v, "document.title"), "\"piege\"");
}

}  // namespace
}  // namespace sorvenia
