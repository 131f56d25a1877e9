// The relay on the real engine: the proxy of the shared network session, through a real TLS
// relay on loopback (its log shows each tunnel), the service's own domain kept off it, and
// nothing going direct when the relay is down or not trusted, the user's own proxy in use
// again once it is removed; the TCP probe against open, closed and silent ports. With the VPN on
// and its relay killed, pages get our page and never go direct until the user turns it off;
// no name is looked up outside the relay. Pages are served at 127.0.0.1, the service at "localhost", so the
// exception can tell them apart.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/moteur.hpp"
#include <gtkmm/init.h>
#include <gtkmm/window.h>
#include <webkit/webkit.h>

#include "platform/moteur_webkit.hpp"
#include "platform/relais_webkit.hpp"
#include "platform/horloge_glib.hpp"
#include "platform/vue_webkit.hpp"
#include "support/compte_factice.hpp"
#include "support/horloge_factice.hpp"
#include "support/processus_enfant.hpp"
#include "support/resolveur_temoin.hpp"
#include "support/service_local.hpp"
#include "support/webkit_banc.hpp"
#include "vpn/connexion_vpn.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

using test::RelaisLocal;
using test::ServeurLocal;
using test::ServiceLocal;
using namespace std::chrono_literals;

class RelaisE2e : public test::BancWebkit {
protected:
    RelaisE2e() {
        serveur_.page("/page.html", "text/html", "<title>Page</title>contenu de la page");
        ::setenv("SORVENIA_SERVICE", ("https://localhost:" + std::to_string(service_.port())).c_str(), 1);
    }
    ~RelaisE2e() override { ::unsetenv("SORVENIA_SERVICE"); }

    VueWeb& vue() {
        if (!moteur_) {
            moteur_ = std::make_unique<Moteur>(reglages(), chemins());
            vue_ = moteur_->fabrique().creer();
            montrer(*vue_);
        }
        return *vue_;
    }
    RelaisWebkit& relais() {
        vue();
        return relaisWebkit_;
    }
    // Loads and gives the text shown (the engine's error page when the load failed).
    std::string ouvrir(const std::string& adresse) {
        EXPECT_TRUE(charger(vue(), adresse, 30s)) << adresse;
        return evaluer(vue(), "document.body ? document.body.innerText : ''").value_or("");
    }
    std::size_t requetesPage() const {
        std::size_t n = 0;
        for (const auto& r : serveur_.requetes()) n += r.chemin.rfind("/page.html", 0) == 0;
        return n;
    }
    std::string serviceParSonNom(const std::string& chemin) const {
        return "https://localhost:" + std::to_string(service_.port()) + chemin;
    }
    std::string cible() const { return "CONNECT 127.0.0.1:" + std::to_string(serveur_.port()); }
    std::string titre() { return evaluer(vue(), "document.title").value_or(""); }
    // A real press in the middle of the element, as the user's.
    void cliquer(const std::string& id) {
        const auto r = evaluer(vue(), "(function(){var r=document.getElementById('" + id +
                                          "').getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                                          "Math.round(r.top+r.height/2);})()");
        ASSERT_TRUE(r) << id;
        const std::string t = r->substr(1, r->size() - 2);
        Gtk::init_gtkmm_internals();
        test::EntreesX11 x;
        x.focaliser(*Glib::wrap(GTK_WINDOW(gtk_widget_get_root(vue().widget()->gobj()))));
        x.cliquer(*vue().widget(), std::stod(t.substr(0, t.find(','))), std::stod(t.substr(t.find(',') + 1)));
    }
    // Run in a process of its own; exits 0 when all went as it should.
    [[noreturn]] void avantPendantApres();

    ServiceLocal service_;
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<VueWeb> vue_;
    RelaisWebkit relaisWebkit_{[this] { return MoteurWebkit::de(moteur_->plateforme()).session(); }};
};

TEST_F(RelaisE2e, LesPagesPassentParLeRelaisPasLeServiceEtPlusRienUneFoisRetire) {
    RelaisLocal relais;
    this->relais().poser(relais.adresse());
    EXPECT_NE(ouvrir(serveur_.adresse("/page.html")).find("contenu de la page"), std::string::npos);
    EXPECT_GE(relais.fois(cible()), 1u) << relais.journal();

    EXPECT_NE(ouvrir(serviceParSonNom("/compte")).find("Rester connecté"),
              std::string::npos);
    EXPECT_EQ(relais.journal().find("CONNECT localhost"), std::string::npos) << relais.journal();
    EXPECT_NE(service_.journal().find("GET /compte 200"), std::string::npos);

    // Off: pages go direct, even with the relay gone (no tunnel is kept from before).
    this->relais().poser(std::nullopt);
    relais.arreter();
    const auto avant = relais.journal();
    EXPECT_NE(ouvrir(serveur_.adresse("/page.html?direct")).find("contenu de la page"), std::string::npos);
    EXPECT_EQ(relais.journal(), avant);
}

// A port that accepts nothing and refuses nothing: a listener whose queue is full drops new
// connection attempts, which then wait as they would for a silent host.
class PortMuet {
public:
    PortMuet() {
        ecoute_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof a;
        ::bind(ecoute_, reinterpret_cast<sockaddr*>(&a), l);
        ::listen(ecoute_, 0);
        ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&a), &l);
        port_ = ntohs(a.sin_port);
        // Fill the queue until an attempt is left hanging.
        for (int i = 0; i < 16; ++i) {
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            remplissage_.push_back(s);
            ::connect(s, reinterpret_cast<sockaddr*>(&a), l);
            pollfd p{s, POLLOUT, 0};
            if (::poll(&p, 1, 200) == 0) break;
        }
    }
    ~PortMuet() {
        for (int s : remplissage_) ::close(s);
        ::close(ecoute_);
    }
    unsigned port() const { return port_; }

private:
    int ecoute_ = -1;
    unsigned port_ = 0;
    std::vector<int> remplissage_;
};

// Posed on a relay that is down, silent, whose certificate is not trusted or whose address
// cannot be read, the page fails with our VPN page and the server never hears of it.
TEST_F(RelaisE2e, UnRelaisInjoignableOuNonFiableFermeTout) {
    ASSERT_NE(std::getenv("SORVENIA_TEST_CA"), nullptr) << "run through scripts/isole.sh";
    auto arrete = std::make_unique<RelaisLocal>();
    arrete->arreter();
    const std::string ca = std::getenv("SORVENIA_TEST_CA");
    ::unsetenv("SORVENIA_TEST_CA");
    auto etranger = std::make_unique<RelaisLocal>();  // signed by a CA of its own
    ::setenv("SORVENIA_TEST_CA", ca.c_str(), 1);

    PortMuet muet;  // drops every connection attempt, as a blocked relay does
    const std::string silencieux = "https://127.0.0.1:" + std::to_string(muet.port());

    struct Cas {
        const char* nom;
        std::string adresse;
        RelaisLocal* relais;  // its log, when it is one
    };
    const Cas cas[] = {
        {"down", arrete->adresse(), arrete.get()},
        {"untrusted", etranger->adresse(), etranger.get()},
        {"silent", silencieux, nullptr},
        {"unreadable (a settings file edited by hand)", "https://relais.example", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        relais().poser(c.adresse);
        const auto avant = requetesPage();
        EXPECT_EQ(ouvrir(serveur_.adresse("/page.html?" + std::to_string(&c - cas))).find("contenu de la page"),
                  std::string::npos);
        EXPECT_EQ(titre(), "\"Le VPN SORVENIA ne répond pas\"");
        EXPECT_EQ(requetesPage(), avant) << "went direct";
        if (c.relais) {
            EXPECT_EQ(c.relais->journal().find(cible()), std::string::npos);
        }
    }
}

// The VPN on, then its relay killed (or blocked): every page gets our page, nothing reaches the
// page's server directly, a renewal that fails leaves it on; a page cannot turn it off, only
// the user's press on "Désactiver le VPN", and the page is then loaded direct.
TEST_F(RelaisE2e, RelaisCoupeLesPagesAttendentEtSeulLUtilisateurEteint) {
    RelaisLocal relais;
    test::CompteFactice compte;
    compte.jetonAuto.emplace("jeton");
    compte.serveur = [&](const test::CompteFactice::Appel&) {
        return ReponseCompte{200, nlohmann::json{{"relais", relais.adresse()}}};
    };
    test::HorlogeFactice horloge;
    ConnexionVpn vpn(reglages(), horloge, &compte, &this->relais());
    Vivant fenetre;
    std::vector<std::string> notices;
    const DemandeurVpn demandeur{fenetre.temoin(), [&](const NoticeVpn& n) { notices.push_back(n.message); }};
    vue().desactivationVpn.connect([&] { vpn.eteindre(demandeur); });
    vpn.allumer(demandeur);
    ASSERT_TRUE(attendre([&] { return vpn.etat() == EtatVpn::actif; }, 30s));
    EXPECT_NE(ouvrir(serveur_.adresse("/page.html?vpn")).find("contenu de la page"), std::string::npos);
    EXPECT_GE(relais.fois(cible()), 1u) << relais.journal();
    const auto avant = requetesPage();  // through the relay, the server hears them too

    relais.arreter();
    const std::string adresse = serveur_.adresse("/page.html?coupe");
    const std::string texte = ouvrir(adresse);
    EXPECT_EQ(titre(), "\"Le VPN SORVENIA ne répond pas\"");
    EXPECT_NE(texte.find("Réessayer"), std::string::npos) << texte;
    EXPECT_NE(texte.find("Désactiver le VPN"), std::string::npos) << texte;
    EXPECT_EQ(vue().adresse(), adresse);
    EXPECT_EQ(requetesPage(), avant) << "went direct";

    // The renewal finds the relay down: still on, still saved, still closed.
    horloge.avancer(600s);
    ASSERT_TRUE(attendre([&] { return vpn.etat() == EtatVpn::injoignable; }, 30s));
    EXPECT_TRUE(reglages().b("Vpn"));
    EXPECT_EQ(ouvrir(adresse).find("contenu de la page"), std::string::npos);
    EXPECT_EQ(titre(), "\"Le VPN SORVENIA ne répond pas\"");
    EXPECT_EQ(requetesPage(), avant) << "went direct";

    // A page that learnt the link, this one by a script or another one, turns nothing off.
    const auto lien = evaluer(vue(), "document.getElementById('desactiver').href");
    ASSERT_TRUE(lien);
    evaluer(vue(), "var s = document.createElement('script'); s.textContent = 'location.href = "
                   "document.getElementById(\"desactiver\").href'; document.body.appendChild(s); 1");
    auto hostile = moteur_->fabrique().creer();
    montrer(*hostile);
    hostile->charger("about:blank");
    evaluer(*hostile, "location.href = " + *lien + "; 1");
    laisserTourner(300ms);
    hostile.reset();
    EXPECT_EQ(vpn.etat(), EtatVpn::injoignable);
    EXPECT_EQ(titre(), "\"Le VPN SORVENIA ne répond pas\"");

    // The user's press: off, saved off, the page loaded direct.
    cliquer("desactiver");
    ASSERT_TRUE(attendre([&] { return vpn.etat() == EtatVpn::eteint; }));
    EXPECT_FALSE(reglages().b("Vpn"));
    ASSERT_TRUE(attendre([&] { return requetesPage() == avant + 1 && !vue().enChargement(); }));
    EXPECT_NE(evaluer(vue(), "document.body.innerText").value_or("").find("contenu de la page"), std::string::npos);
    EXPECT_EQ(vue().adresse(), adresse);
}

// With the VPN on, a page full of hints to other hosts (prefetched names, an early connection,
// links, a link under the pointer) makes no name look-up outside the relay. A stand-in name
// server in the test's namespace hears every look-up and which program made it: the relay
// looks up the hosts it is asked to reach, nothing else may. Without the VPN the same page has
// the engine look a name up itself, so that silence with it means something.
TEST_F(RelaisE2e, VpnAllumeAucunNomNEstChercheHorsDuRelais) {
    test::ResolveurTemoin resolveur;
    ASSERT_EQ(resolveur.panne(), "");
    auto indices = [](const std::string& marque) {
        return "<title>Indices</title>"
               "<link rel=\"dns-prefetch\" href=\"//prefetch-" + marque + ".example\">"
               "<link rel=\"preconnect\" href=\"https://preconnect-" + marque + ".example\">"
               "<meta http-equiv=\"x-dns-prefetch-control\" content=\"on\">"
               "<a href=\"https://lien-" + marque + ".example/\" style=\"display:block;height:200px\">un lien</a>"
               "<a href=\"http://autre-" + marque + ".example:8080/x\">un autre</a>";
    };
    serveur_.page("/sans.html", "text/html", indices("sans"));
    serveur_.page("/avec.html", "text/html", indices("avec"));
    // Whether the engine (not the relay) looked up a name of the page marked `marque`.
    auto fuites = [&](const std::string& marque) {
        std::vector<std::string> vus;
        for (const auto& q : resolveur.questions()) {
            if (q.nom.find("-" + marque + ".example") != std::string::npos && q.programme != "tinyproxy") {
                vus.push_back(q.nom + " by " + (q.programme.empty() ? "?" : q.programme));
            }
        }
        return vus;
    };
    auto survoler = [this] {
        Gtk::init_gtkmm_internals();
        test::EntreesX11 x;
        x.focaliser(*Glib::wrap(GTK_WINDOW(gtk_widget_get_root(vue().widget()->gobj()))));
        x.survoler(*vue().widget(), 40, 60);  // over the first link, where engines look ahead
    };
    // Each load of a name nobody serves is one the stand-in must hear: once heard, whatever the
    // page before it caused has been heard too.
    auto temoin = [&](const std::string& nom) {
        ouvrir("http://" + nom + "/");
        return attendre([&] { return resolveur.demande(nom); });
    };

    // Read back on the real view: WebRTC and the engine's look-up of `rel=dns-prefetch` names.
    auto* reglagesVue = webkit_web_view_get_settings(dynamic_cast<VueWebkit&>(vue()).webkit());
    EXPECT_FALSE(webkit_settings_get_enable_webrtc(reglagesVue));
    const std::unique_ptr<WebKitFeatureList, decltype(&webkit_feature_list_unref)> fonctions(
        webkit_settings_get_all_features(), webkit_feature_list_unref);
    std::optional<bool> prefetch;
    for (gsize i = 0; i < webkit_feature_list_get_length(fonctions.get()); ++i) {
        WebKitFeature* f = webkit_feature_list_get(fonctions.get(), i);
        if (g_str_equal(webkit_feature_get_identifier(f), "LinkDNSPrefetch")) {
            prefetch = webkit_settings_get_feature_enabled(reglagesVue, f);
        }
    }
    EXPECT_EQ(prefetch, false);

    ouvrir(serveur_.adresse("/sans.html"));
    survoler();
    ASSERT_TRUE(temoin("temoin-un.example"));
    EXPECT_FALSE(fuites("sans").empty()) << "without the VPN the engine looks names up itself";

    RelaisLocal relaisLocal;
    relais().poser(relaisLocal.adresse());
    ouvrir(serveur_.adresse("/avec.html"));
    ASSERT_EQ(titre(), "\"Indices\"");
    survoler();
    EXPECT_NE(ouvrir(serveur_.adresse("/page.html?apres")).find("contenu de la page"), std::string::npos);
    EXPECT_GE(relaisLocal.fois(cible()), 1u) << relaisLocal.journal();
    relais().poser(std::nullopt);
    ASSERT_TRUE(temoin("temoin-deux.example"));
    EXPECT_EQ(fuites("avec"), std::vector<std::string>{}) << "looked up outside the relay";
}

// The user's own proxy, named by the environment as a desktop session would: GIO's default
// resolver in the engine's network process reads it through libproxy, which looks at
// "http_proxy" (and "no_proxy"). Set before the engine starts, since the network process takes
// its environment then; the resolver is named so that no desktop setting can take its place.
class ProxyDuSysteme {
public:
    explicit ProxyDuSysteme(const std::string& adresse) {
        for (const char* nom : {"http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY", "GIO_USE_PROXY_RESOLVER"}) {
            const char* v = std::getenv(nom);
            avant_.push_back({nom, v ? std::optional<std::string>(v) : std::nullopt});
            ::unsetenv(nom);
        }
        ::setenv("http_proxy", adresse.c_str(), 1);
        ::setenv("GIO_USE_PROXY_RESOLVER", "libproxy", 1);
    }
    ~ProxyDuSysteme() {
        for (const auto& [nom, valeur] : avant_) {
            valeur ? ::setenv(nom.c_str(), valeur->c_str(), 1) : ::unsetenv(nom.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> avant_;
};

// Turning the VPN off gives the pages back to the user's own proxy: it never leaves them
// going direct behind the user's back. The engine's network process takes its environment
// once, when it starts, and lives as long as the test process: the case runs in a fresh
// process of its own (a death test re-executes the binary), with the proxy set before the
// engine starts. What went wrong there comes back on its standard error.
TEST_F(RelaisE2e, EteintLesPagesRetrouventLeProxyDuSysteme) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(avantPendantApres(), testing::ExitedWithCode(0), "");
}

void RelaisE2e::avantPendantApres() {
    std::string fautes;
    auto verifier = [&](bool vrai, const std::string& quoi) {
        if (!vrai) fautes += quoi + "\n";
    };
    auto texte = [this](const char* chemin) { return ouvrir(serveur_.adresse(chemin)); };
    const std::string systemeVu = "par le proxy du système";

    ServeurLocal systeme;  // answers what reaches it as a proxy, and records it
    systeme.page("/page.html", "text/html; charset=utf-8", "<title>Proxy</title>" + systemeVu);
    const ProxyDuSysteme environnement("http://127.0.0.1:" + std::to_string(systeme.port()));
    const std::string hote = "127.0.0.1:" + std::to_string(serveur_.port());
    auto parLeSysteme = [&] {
        std::size_t n = 0;
        // The pages only: the engine also asks the site for its icon.
        for (const auto& r : systeme.requetes()) n += r.hote == hote && r.chemin.rfind("/page.html", 0) == 0;
        return n;
    };

    verifier(texte("/page.html?avant").find(systemeVu) != std::string::npos, "before: not by the system's proxy");
    verifier(parLeSysteme() == 1 && requetesPage() == 0, "before: went direct");

    RelaisLocal relais;
    test::CompteFactice compte;
    compte.jetonAuto.emplace("jeton");
    compte.serveur = [&](const test::CompteFactice::Appel&) {
        return ReponseCompte{200, nlohmann::json{{"relais", relais.adresse()}}};
    };
    ConnexionVpn vpn(reglages(), horlogeSysteme(), &compte, &this->relais());
    Vivant fenetre;
    const DemandeurVpn demandeur{fenetre.temoin(), [&](const NoticeVpn& n) {
        if (!n.action.empty()) fautes += n.message + "\n";  // a failure's notice
    }};
    // The engine takes a new proxy in its network process while the views' loads reach it by
    // another way: a load sent at the very moment of the change may still take the old one.
    // Each side of a change is looked at once the change shows on a load, within a bound.
    int essai = 0;
    auto desQue = [&](const std::function<bool()> fait) {
        return attendre([&] {
            texte(("/page.html?essai-" + std::to_string(++essai)).c_str());
            return fait();
        }, 10s);
    };
    vpn.allumer(demandeur);
    verifier(attendre([&] { return vpn.etat() == EtatVpn::actif; }, 30s), "the VPN did not turn on");
    verifier(desQue([&] { return relais.fois(cible()) >= 1; }), "on: never through the relay\n" + relais.journal());
    const auto parLeSystemeAvant = parLeSysteme();
    verifier(texte("/page.html?vpn").find("contenu de la page") != std::string::npos, "on: no page");
    verifier(parLeSysteme() == parLeSystemeAvant, "on: through the system's proxy");

    vpn.eteindre({fenetre.temoin(), {}});
    verifier(desQue([&] { return parLeSysteme() > parLeSystemeAvant; }), "after: the system's proxy never heard of it");
    const auto tunnels = relais.fois(cible());
    const auto directes = requetesPage();
    verifier(texte("/page.html?apres").find(systemeVu) != std::string::npos, "after: not by the system's proxy");
    verifier(requetesPage() == directes, "after: went direct");
    verifier(relais.fois(cible()) == tunnels, "after: still through the relay");

    std::fputs(fautes.c_str(), stderr);
    std::fflush(stderr);
    // The engine is not torn down in this throwaway process, but the servers it started are
    // other processes, which would outlive it.
    relais.arreter();
    service_.arreter();
    std::_Exit(fautes.empty() ? 0 : 1);
}

TEST_F(RelaisE2e, LaSondeRepondUneFoisSelonLePort) {
    PortMuet muet;
    const std::string ouvert = "https://127.0.0.1:" + std::to_string(serveur_.port());
    struct Cas {
        const char* nom;
        std::string adresse;
        bool joignable;
    };
    const Cas cas[] = {
        {"open", ouvert, true},
        {"open, by name", "https://localhost:" + std::to_string(serveur_.port()), true},
        {"closed", "https://127.0.0.1:" + std::to_string(test::portLibre()), false},
        {"no port", "https://127.0.0.1", false},
        {"port out of range", "https://127.0.0.1:70000", false},
        {"silent", "https://127.0.0.1:" + std::to_string(muet.port()), false},
    };
    RelaisWebkit sonde({}, 300ms);
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<bool> reponses;
        sonde.joignable(c.adresse, [&](bool oui) { reponses.push_back(oui); });
        EXPECT_TRUE(reponses.empty()) << "answered inside the call";
        ASSERT_TRUE(attendre([&] { return !reponses.empty(); }, 10s));
        laisserTourner(400ms);  // past the limit: a second answer would show now
        EXPECT_EQ(reponses, std::vector<bool>{c.joignable});
    }
}

}  // namespace
}  // namespace sorvenia
