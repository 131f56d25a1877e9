// The relay on the real engine: the proxy of the shared network session, through a real TLS
// relay on loopback (its log shows each tunnel), the service's own domain kept off it, and
// nothing going direct when the relay is down or not trusted; the TCP probe against open,
// closed and silent ports. Pages are served at 127.0.0.1, the service at "localhost", so the
// exception can tell them apart.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <netinet/in.h>
#include <arpa/inet.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/moteur.hpp"
#include "platform/moteur_webkit.hpp"
#include "platform/relais_webkit.hpp"
#include "support/processus_enfant.hpp"
#include "support/service_local.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

using test::RelaisLocal;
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

    ServiceLocal service_;
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<VueWeb> vue_;
    RelaisWebkit relaisWebkit_{[this] { return moteur_->plateforme().session(); }};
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

// Posed on a relay that is down or whose certificate is not trusted, the page fails and the
// server never hears of it.
TEST_F(RelaisE2e, UnRelaisInjoignableOuNonFiableFermeTout) {
    ASSERT_NE(std::getenv("SORVENIA_TEST_CA"), nullptr) << "run through scripts/isole.sh";
    auto arrete = std::make_unique<RelaisLocal>();
    arrete->arreter();
    const std::string ca = std::getenv("SORVENIA_TEST_CA");
    ::unsetenv("SORVENIA_TEST_CA");
    auto etranger = std::make_unique<RelaisLocal>();  // signed by a CA of its own
    ::setenv("SORVENIA_TEST_CA", ca.c_str(), 1);

    struct Cas {
        const char* nom;
        RelaisLocal* relais;
    };
    for (const Cas& c : {Cas{"down", arrete.get()}, Cas{"untrusted", etranger.get()}}) {
        SCOPED_TRACE(c.nom);
        relais().poser(c.relais->adresse());
        const auto avant = requetesPage();
        EXPECT_EQ(ouvrir(serveur_.adresse(std::string("/page.html?") + c.nom)).find("contenu de la page"),
                  std::string::npos);
        EXPECT_EQ(requetesPage(), avant) << "went direct";
        EXPECT_EQ(c.relais->journal().find(cible()), std::string::npos);
    }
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
