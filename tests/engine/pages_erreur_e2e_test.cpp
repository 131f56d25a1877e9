// Failed loads on the real engine: our own page for each kind of failure, the fall back to
// plain HTTP for what was typed without a scheme, the certificate page and its way through,
// and what a hostile page can do with any of them.

#include <cstdlib>
#include <memory>
#include <string>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "engine/moteur.hpp"
#include "history/repli_http.hpp"
#include "history/resolution.hpp"
#include "interfaces/gobjet.hpp"
#include "platform/vue_webkit.hpp"
#include "support/processus_enfant.hpp"
#include "support/serveur_http_brut.hpp"
#include "support/serveur_tls.hpp"
#include "support/webkit_banc.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

using namespace std::chrono_literals;
using test::Confiance;
using test::ServeurTls;

// Counts what reached the bridge from any view.
class Pont : public DestinatairePont {
public:
    bool possede(const VueWeb&) const override { return true; }
    void ouvrirTexte(VueWeb&, const std::string&) override { ++recus; }
    void commande(VueWeb&, const nlohmann::json&) override { ++recus; }
    int recus = 0;
};

// Every way in that a page has to the bridge, run in the page's world.
constexpr const char* kAttaque = R"((function () {
  function essayer(f) { try { f(); } catch (e) {} }
  essayer(function () { window.webkit.messageHandlers.sorvenia.postMessage('{"type":"direct"}'); });
  essayer(function () { document.dispatchEvent(new CustomEvent("sorvenia-pont", { detail: '{"type":"evenement"}' })); });
  essayer(function () { window.chrome.webview.postMessage({ type: "chrome" }); });
  return [typeof window.chrome, typeof (window.webkit && window.webkit.messageHandlers &&
          window.webkit.messageHandlers.sorvenia), location.protocol].join(",");
})())";

class PagesErreurE2e : public test::BancWebkit {
protected:
    PagesErreurE2e() {
        serveur_.page("/a.html", "text/html", "<title>Page A</title>a");
        serveur_.page("/boucle", "text/html", "", {{"Location", "/boucle"}});
        nouveauMoteur();
    }

    void nouveauMoteur() {
        vue_.reset();
        moteur_.reset();
        moteur_ = std::make_unique<Moteur>(reglages(), chemins(), [this] { return std::vector<DestinatairePont*>{&pont_}; });
        vue_ = moteur_->fabrique().creer();
        vue_->chargementReussi.connect([this] { ++visites_; });
        montrer(*vue_);
    }

    // Loads and waits until the page shown has this title.
    bool chargerJusquA(const std::string& adresse, const std::string& titre) {
        vue_->charger(adresse);
        const bool ok = attendre([&] { return vue_->titre() == titre && !vue_->enChargement(); });
        if (!ok) ADD_FAILURE() << adresse << " shows \"" << vue_->titre() << "\" at " << vue_->adresse().value_or("");
        return ok;
    }

    // Where the element is in the view, for a real click.
    std::pair<double, double> centre(const std::string& id) {
        const auto r = evaluer(*vue_, "(function(){var r=document.getElementById('" + id +
                                          "').getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                                          "Math.round(r.top+r.height/2);})()");
        if (!r) return {-1, -1};
        const std::string t = r->substr(1, r->size() - 2);
        return {std::stod(t.substr(0, t.find(','))), std::stod(t.substr(t.find(',') + 1))};
    }

    void cliquer(const std::string& id) {
        Gtk::init_gtkmm_internals();
        test::EntreesX11 x;
        x.focaliser(*Glib::wrap(GTK_WINDOW(gtk_widget_get_root(vue_->widget()->gobj()))));
        const auto [cx, cy] = centre(id);
        x.cliquer(*vue_->widget(), cx, cy);
    }

    Pont pont_;
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<VueWeb> vue_;
    int visites_ = 0;
};

TEST_F(PagesErreurE2e, ChaqueEchecASaPageSousSonAdresseSansEtreUneVisite) {
    const unsigned ferme = test::portLibre();
    struct Cas {
        std::string adresse;
        std::string titre;
    };
    const Cas cas[] = {
        {"http://127.0.0.1:" + std::to_string(ferme) + "/x", "Connexion refusée"},
        {"http://nulle-part.invalid/x", "Site introuvable"},
        // Refused by the engine without a word: the address asked for stays.
        {"http://127.0.0.1:25/x", "Port non autorisé"},
        {serveur_.adresse("/boucle"), "Trop de redirections"},
        // An address outside loopback, from a machine without any network (the test's own
        // namespace): the system says so, and no packet can leave.
        {"http://192.0.2.1/x", "Pas de connexion"},
        {"file://" + (temp_.chemin() / "absent.html").string(), "Fichier introuvable"},
    };
    const bool horsReseau = !g_network_monitor_get_network_available(g_network_monitor_get_default());
    for (const auto& c : cas) {
        if (c.adresse.find("192.0.2.1") != std::string::npos && !horsReseau) continue;  // never sent out
        visites_ = 0;
        ASSERT_TRUE(chargerJusquA(c.adresse, c.titre)) << c.adresse << " -> " << vue_->titre();
        EXPECT_EQ(vue_->adresse(), c.adresse);
        EXPECT_EQ(vue_->securite(), Securite::aucune);
        EXPECT_EQ(evaluer(*vue_, "document.getElementById('reessayer').getAttribute('href')"), "\"" + c.adresse + "\"");
        EXPECT_EQ(evaluer(*vue_, "document.documentElement.lang + ',' + performance.getEntriesByType('resource').length"),
                  "\"fr,0\"");
        laisserTourner(100ms);
        EXPECT_EQ(visites_, 0) << c.adresse;
    }

    // The refused port leaves no empty page in the way back.
    ASSERT_TRUE(chargerJusquA(serveur_.adresse("/a.html"), "Page A"));
    ASSERT_TRUE(chargerJusquA("http://127.0.0.1:25/x", "Port non autorisé"));
    vue_->retour();
    EXPECT_TRUE(attendre([&] { return vue_->titre() == "Page A" && !vue_->enChargement(); }));
    ASSERT_TRUE(chargerJusquA(cas[0].adresse, cas[0].titre));

    // Nothing in it reaches the bridge, and it is of no site's origin.
    const auto essai = evaluer(*vue_, kAttaque);
    ASSERT_TRUE(essai);
    EXPECT_EQ(*essai, "\"undefined,undefined,about:\"");
    laisserTourner(200ms);
    EXPECT_EQ(pont_.recus, 0);
}

// A page whose connection ends before its last byte keeps what came, under its own title,
// instead of an error page over it; it is not a visit.
TEST_F(PagesErreurE2e, UnePageCoupeeEnRouteGardeCeQuiEstVenu) {
    test::ServeurHttpBrut coupe("<title>Moitie</title><p id=p>le debut de la page</p>" + std::string(20000, 'x'), 100000);
    const std::string adresse = "http://127.0.0.1:" + std::to_string(coupe.port()) + "/long.html";
    visites_ = 0;
    vue_->charger(adresse);
    ASSERT_TRUE(attendre([&] { return !vue_->enChargement() && vue_->titre() != ""; })) << vue_->titre();
    EXPECT_EQ(vue_->titre(), "Moitie");
    EXPECT_EQ(evaluer(*vue_, "document.getElementById('p').textContent"), "\"le debut de la page\"");
    EXPECT_EQ(vue_->adresse(), adresse);
    laisserTourner(100ms);
    EXPECT_EQ(visites_, 0);
}

TEST_F(PagesErreurE2e, PageRefuseeParLeBloqueur) {
    test::DossierTemp::ecrire(pages() / "pubs.txt", "pub.localhost\n");
    nouveauMoteur();
    ASSERT_TRUE(attendre([&] { return moteur_->bloqueurPret(); }, 20s));
    const std::string adresse = serveur_.adresse("/a.html", "pub.localhost");
    ASSERT_TRUE(chargerJusquA(adresse, "Page bloquée"));
    EXPECT_EQ(vue_->adresse(), adresse);
    EXPECT_FALSE(serveur_.atteint("pub.localhost"));
    EXPECT_EQ(visites_, 0);
}

TEST_F(PagesErreurE2e, ExpirationDeLOngletPuisReessayer) {
    // A server that takes the connection and never answers.
    auto muet = GObjet<GSocket>::adopter(
        g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr));
    auto boucle = GObjet<GInetAddress>::adopter(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
    auto ecoute = GObjet<GSocketAddress>::adopter(g_inet_socket_address_new(boucle.get(), 0));
    ASSERT_TRUE(g_socket_bind(muet.get(), ecoute.get(), TRUE, nullptr));
    ASSERT_TRUE(g_socket_listen(muet.get(), nullptr));
    auto locale = GObjet<GSocketAddress>::adopter(g_socket_get_local_address(muet.get(), nullptr));
    const std::string muette = "http://127.0.0.1:" +
                               std::to_string(g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(locale.get()))) +
                               "/muette.html";
    vue_->charger(muette);
    ASSERT_TRUE(attendre([&] { return vue_->enChargement(); }, 5s));
    laisserTourner(300ms);
    vue_->expirer();
    ASSERT_TRUE(attendre([&] { return vue_->titre() == "La connexion a expiré" && !vue_->enChargement(); }));
    EXPECT_EQ(vue_->adresse(), muette);
    EXPECT_EQ(visites_, 0);

    // "Réessayer" loads the failed address again: the server now answers.
    const unsigned port = test::portLibre();
    const std::string refusee = "http://127.0.0.1:" + std::to_string(port) + "/x";
    ASSERT_TRUE(chargerJusquA(refusee, "Connexion refusée"));
    ServeurTls revenu(temp_.chemin(), Confiance::clair, "<title>Revenu</title>r", port);
    cliquer("reessayer");
    ASSERT_TRUE(attendre([&] { return vue_->titre() == "Revenu" && !vue_->enChargement(); }));
    EXPECT_EQ(vue_->adresse(), refusee);
    EXPECT_EQ(vue_->securite(), Securite::nonSure);
    EXPECT_TRUE(attendre([&] { return visites_ == 1; }, 2s));

    // Reloading the page of a failed load tries its address again too.
    const unsigned autre = test::portLibre();
    const std::string plusTard = "http://127.0.0.1:" + std::to_string(autre) + "/y";
    ASSERT_TRUE(chargerJusquA(plusTard, "Connexion refusée"));
    ServeurTls ouvert(temp_.chemin(), Confiance::clair, "<title>Ouvert</title>o", autre);
    vue_->recharger();
    ASSERT_TRUE(attendre([&] { return vue_->titre() == "Ouvert" && !vue_->enChargement(); }));
    EXPECT_EQ(vue_->adresse(), plusTard);
}

TEST_F(PagesErreurE2e, SaisieSansSchemaRetombeSurHttpSeulementElle) {
    auto& repli = moteur_->repliHttp();
    test::ServeurHttpBrut http("<title>Page A</title>a");
    const std::string port = std::to_string(http.port());
    // Typed as "127.0.0.1:PORT/a.html": HTTPS first, then HTTP when the server speaks only that.
    const std::string tape = "127.0.0.1:" + port + "/a.html";
    ASSERT_FALSE(repli.seulementHttp("127.0.0.1"));
    const std::string resolue = resoudreSaisie(tape, reglages(), repli);
    EXPECT_EQ(resolue, "https://" + tape);
    ASSERT_TRUE(chargerJusquA(resolue, "Page A"));
    EXPECT_EQ(vue_->adresse(), "http://" + tape);
    EXPECT_EQ(vue_->securite(), Securite::nonSure);
    EXPECT_TRUE(repli.seulementHttp("127.0.0.1"));
    // Remembered for the run: the next typed visit goes straight there.
    EXPECT_EQ(resoudreSaisie("127.0.0.1:" + port + "/b", reglages(), repli), "http://127.0.0.1:" + port + "/b");
    // "localhost" always goes over HTTP.
    ASSERT_TRUE(chargerJusquA(resoudreSaisie("localhost:" + port + "/a.html", reglages(), repli), "Page A"));
    EXPECT_EQ(vue_->securite(), Securite::nonSure);

    // An explicit https:// address never falls back: our page, over the address asked for.
    const std::string explicite = "https://127.0.0.1:" + port + "/a.html";
    ASSERT_TRUE(chargerJusquA(explicite, "Connexion non sécurisée"));
    EXPECT_EQ(vue_->adresse(), explicite);
    // A typed address refused on both: our page over the HTTP one, and nothing remembered.
    const std::string ferme = "autre.localhost:" + std::to_string(test::portLibre()) + "/x";
    const std::string tapee = resoudreSaisie(ferme, reglages(), repli);
    ASSERT_EQ(tapee, "https://" + ferme);
    ASSERT_TRUE(chargerJusquA(tapee, "Connexion refusée"));
    EXPECT_EQ(vue_->adresse(), "http://" + ferme);
    EXPECT_FALSE(repli.seulementHttp("autre.localhost"));
    // The same address loaded again (a reload, a history entry) is no typed one: no fall back.
    ASSERT_TRUE(chargerJusquA(tapee, "Connexion refusée"));
    EXPECT_EQ(vue_->adresse(), tapee);
    EXPECT_EQ(visites_, 2);
}

TEST_F(PagesErreurE2e, CertificatInconnuExpliqueEtLaisseContinuerPourLaSeance) {
    ServeurTls https(temp_.chemin(), Confiance::aucune, "<title>Sur TLS</title>ok");
    const std::string adresse = https.adresse("/x");
    ASSERT_TRUE(chargerJusquA(adresse, "Certificat non valide"));
    EXPECT_EQ(vue_->adresse(), adresse);
    EXPECT_EQ(vue_->securite(), Securite::aucune);
    EXPECT_EQ(evaluer(*vue_, "document.querySelector('li').textContent"),
              "\"Son certificat n'est signé par aucune autorité reconnue.\"");
    EXPECT_EQ(evaluer(*vue_, "document.getElementById('continuer').textContent"),
              "\"Continuer vers 127.0.0.1 (non sécurisé)\"");
    EXPECT_EQ(visites_, 0);

    // No script runs in the page, to follow its link or anything else; nothing reaches the
    // bridge.
    const auto lien = evaluer(*vue_, "document.getElementById('continuer').href");
    ASSERT_TRUE(lien);
    evaluer(*vue_, "var s = document.createElement('script'); s.textContent = 'document.title = \"pris\"; "
                   "location.href = document.getElementById(\"continuer\").href'; document.body.appendChild(s); 1");
    laisserTourner(500ms);
    EXPECT_EQ(vue_->titre(), "Certificat non valide");
    evaluer(*vue_, kAttaque);
    laisserTourner(200ms);
    EXPECT_EQ(pont_.recus, 0);

    // Nor can another page that learnt the token, even the same HTML served from elsewhere.
    const std::string copie = *evaluer(*vue_, "document.documentElement.outerHTML");
    serveur_.page("/copie.html", "text/html",
                  nlohmann::json::parse(copie).get<std::string>());
    auto hostile = moteur_->fabrique().creer();
    montrer(*hostile);
    ASSERT_TRUE(charger(*hostile, serveur_.adresse("/copie.html")));
    evaluer(*hostile, "location.href = " + *lien + "; 1");
    evaluer(*hostile, kAttaque);
    laisserTourner(300ms);
    hostile.reset();
    EXPECT_EQ(vue_->titre(), "Certificat non valide");
    EXPECT_EQ(pont_.recus, 0);

    // The user's own press goes through, for this host, for the run.
    ASSERT_TRUE(evaluer(*vue_, "document.querySelector('details').open = true; 1"));
    laisserTourner(100ms);
    cliquer("continuer");
    ASSERT_TRUE(attendre([&] { return vue_->titre() == "Sur TLS" && !vue_->enChargement(); }));
    EXPECT_EQ(vue_->adresse(), adresse);
    EXPECT_EQ(vue_->securite(), Securite::nonSure);
    ASSERT_TRUE(chargerJusquA(https.adresse("/y"), "Sur TLS"));  // no question again

    // A fresh run asks again.
    nouveauMoteur();
    ASSERT_TRUE(chargerJusquA(adresse, "Certificat non valide"));
}

TEST_F(PagesErreurE2e, CertificatDeConfianceEtDomaineDuService) {
    ServeurTls sur(temp_.chemin(), Confiance::autoriteTest, "<title>Sure</title>ok");
    ASSERT_TRUE(chargerJusquA(sur.adresse("/x"), "Sure"));
    EXPECT_EQ(vue_->securite(), Securite::sure);
    // The certificate the site panel shows.
    const auto certificat = vue_->certificat();
    ASSERT_TRUE(certificat);
    EXPECT_EQ(certificat->titulaire, "CN=127.0.0.1");
    EXPECT_EQ(certificat->emetteur, "CN=SORVENIA test CA");
    const std::int64_t maintenant = g_get_real_time() / G_USEC_PER_SEC;
    EXPECT_LE(certificat->debut, maintenant);
    EXPECT_GT(certificat->fin, maintenant);

    // The service's own domain: no way through, and none forced.
    ServeurTls https(temp_.chemin(), Confiance::aucune, "<title>Sur TLS</title>ok");
    setenv("SORVENIA_DOMAINE", "127.0.0.1", 1);
    ASSERT_TRUE(chargerJusquA(https.adresse("/x"), "Certificat non valide"));
    unsetenv("SORVENIA_DOMAINE");
    EXPECT_EQ(evaluer(*vue_, "String(document.getElementById('continuer'))"), "\"null\"");
    const auto retour = evaluer(*vue_, "document.getElementById('retour').href");
    ASSERT_TRUE(retour);
    const std::string continuer = retour->substr(1, retour->size() - 2);
    const std::string force = "sorvenia-erreur:continuer/" + continuer.substr(continuer.rfind('/') + 1);
    evaluer(*vue_, "location.href = '" + force + "'; 1");
    laisserTourner(300ms);
    EXPECT_EQ(vue_->titre(), "Certificat non valide");
    // "Retour" goes back to the page before.
    cliquer("retour");
    EXPECT_TRUE(attendre([&] { return vue_->titre() == "Sure" && !vue_->enChargement(); }));
}

}  // namespace
}  // namespace sorvenia
