// Only pages that really loaded become visits: on the real engine, a refused connection, an
// unknown host, a link that turns into a download, a load stopped by the user and a load
// given up for want of a response leave the history as it was; a good load is recorded once.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "engine/moteur.hpp"
#include "history/historique.hpp"
#include "interfaces/gobjet.hpp"
#include "platform/applications.hpp"
#include "platform/horloge_glib.hpp"
#include "support/horloge_factice.hpp"
#include "support/webkit_banc.hpp"
#include "window/logique/garde_chargement.hpp"
#include "window/logique/onglets.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class VisitesE2e : public test::BancWebkit {
protected:
    VisitesE2e() {
        serveur_.page("/a.html", "text/html", "<title>Page A</title><a id=d href='/archive.bin'>d</a>");
        serveur_.page("/b.html", "text/html", "<title>Page B</title>");
        serveur_.page("/archive.bin", "application/octet-stream", std::string(4096, 'z'));
        // Takes connections and never answers.
        muet_ = GObjet<GSocket>::adopter(
            g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr));
        auto boucle = GObjet<GInetAddress>::adopter(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
        auto ecoute = GObjet<GSocketAddress>::adopter(g_inet_socket_address_new(boucle.get(), 0));
        g_socket_bind(muet_.get(), ecoute.get(), TRUE, nullptr);
        g_socket_listen(muet_.get(), nullptr);
        g_socket_set_blocking(muet_.get(), FALSE);
        auto locale = GObjet<GSocketAddress>::adopter(g_socket_get_local_address(muet_.get(), nullptr));
        muette_ = "http://127.0.0.1:" +
                  std::to_string(g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(locale.get()))) + "/muette.html";

        // A port that was just free: nothing listens there.
        {
            auto s = GObjet<GSocket>::adopter(
                g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr));
            g_socket_bind(s.get(), ecoute.get(), TRUE, nullptr);
            auto a = GObjet<GSocketAddress>::adopter(g_socket_get_local_address(s.get(), nullptr));
            refuse_ = "http://127.0.0.1:" +
                      std::to_string(g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(a.get()))) + "/";
        }
        moteur_ = std::make_unique<Moteur>(reglages(), chemins());
        // The delay before a visit is recorded runs on this clock: the test moves it.
        onglets_ = std::make_unique<Onglets>(Services{
            moteur_->fabrique(), reglages(), horloge_, studio_, historique(), chemins().fichiers,
            [this](const std::string& u, const std::string& ti) { historique().ajouter(u, ti); },
            [this](const std::string& nom) { return std::optional(temp_ / nom); }});
        onglets_->vueCreee.connect([this](VueWeb& v) { montrer(v); });
        onglets_->notice.connect([this](const std::string& texte) { notices_.push_back(texte); });
    }
    ~VisitesE2e() override { onglets_.reset(); }

    // Requests the silent server has had so far; each connection is read, never answered.
    std::size_t requetesMuettes() {
        while (GSocket* c = g_socket_accept(muet_.get(), nullptr, nullptr)) {
            g_socket_set_blocking(c, FALSE);
            connexions_.emplace_back(GObjet<GSocket>::adopter(c), std::string());
        }
        std::size_t n = 0;
        for (auto& [connexion, lu] : connexions_) {
            char tampon[4096];
            gssize recu = 0;
            while ((recu = g_socket_receive(connexion.get(), tampon, sizeof tampon, nullptr, nullptr)) > 0) {
                lu.append(tampon, static_cast<std::size_t>(recu));
            }
            for (auto p = lu.find("GET /muette.html"); p != std::string::npos; p = lu.find("GET /muette.html", p + 1)) ++n;
        }
        return n;
    }

    // Loads the silent page and waits until its request has reached the server and the view has
    // said the load started: the load then really waits for a response. (The engine may connect
    // ahead of the load, so a connection alone says nothing.)
    bool chargerMuette(VueWeb& vue) {
        const std::size_t avant = requetesMuettes();
        int demarres = 0;
        sigc::connection c = vue.chargementDemarre.connect([&] { ++demarres; });
        vue.charger(muette_);
        const bool ok = attendre([&] { return requetesMuettes() > avant && demarres > 0; });
        c.disconnect();
        return ok;
    }

    // Runs the delayed records due by now, and some more.
    void depasserLeDelai() { horloge_.avancer(2s); }

    std::vector<std::string> adresses() {
        std::vector<std::string> u;
        for (const auto& e : historique().chercher("")) u.push_back(e.u);
        return u;
    }

    GObjet<GSocket> muet_;
    std::vector<std::pair<GObjet<GSocket>, std::string>> connexions_;
    std::string muette_;
    std::string refuse_;
    std::vector<std::string> notices_;
    test::HorlogeFactice horloge_;
    DetecteurDaw studio_{applicationsBureau(), horlogeSysteme()};
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<Onglets> onglets_;
};

TEST_F(VisitesE2e, SeulUnChargementSansErreurEstUneVisite) {
    const std::string a = serveur_.adresse("/a.html");
    const std::string b = serveur_.adresse("/b.html");
    auto& onglet = onglets_->ouvrir(a);
    VueWeb& vue = *onglet.vue;
    int finis = 0;
    vue.chargementFini.connect([&] { ++finis; });
    ASSERT_TRUE(attendre([&] { return finis > 0 && vue.adresse() == a && !vue.enChargement(); }));
    EXPECT_TRUE(adresses().empty()) << "recorded before its delay";
    depasserLeDelai();
    EXPECT_EQ(adresses(), std::vector<std::string>{a});

    // A later visit in another tab, recorded once the case is over: the case's own record, had
    // it scheduled one, falls due on the same move of the clock, its tab still on its page.
    auto& temoin = onglets_->ouvrir(b);
    ASSERT_TRUE(attendre([&] { return temoin.vue->adresse() == b && !temoin.vue->enChargement(); }));
    onglets_->activer(onglet);

    struct Cas {
        const char* quoi;
        std::function<void()> faire;
    };
    const Cas cas[] = {
        {"connection refused", [&] { vue.charger(refuse_); }},
        {"unknown host", [&] { vue.charger("http://exemple.invalid/"); }},
        {"a link that turns into a download",
         [&] {
             notices_.clear();
             evaluer(vue, "document.getElementById('d').click(); 0");
             EXPECT_TRUE(attendre([&] {
                 return std::find(notices_.begin(), notices_.end(), "Téléchargement terminé, dans Téléchargements.") !=
                        notices_.end();
             }));
         }},
        {"a load stopped by the user",
         [&] {
             ASSERT_TRUE(chargerMuette(vue));
             vue.arreter();
         }},
        {"a load given up for want of a response",
         [&] {
             ASSERT_TRUE(chargerMuette(vue));
             horloge_.avancer(GardeChargement::kDelai);  // the tab's guard gives up
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Each from the good page, the history emptied: a re-recorded page would show too.
        if (vue.adresse() != a) {
            ASSERT_TRUE(charger(vue, a));
        }
        depasserLeDelai();
        historique().effacer();
        c.faire();
        EXPECT_TRUE(attendre([&] { return !vue.enChargement(); }));
        ASSERT_TRUE(charger(*temoin.vue, b));
        depasserLeDelai();
        EXPECT_EQ(adresses(), std::vector<std::string>{b});
    }

    historique().effacer();
    ASSERT_TRUE(charger(vue, a));
    // Known long before the record falls due on the real clock.
    ASSERT_TRUE(attendre([&] { return vue.titre() == "Page A"; }));
    depasserLeDelai();
    const auto fin = historique().chercher("");
    ASSERT_EQ(fin.size(), 1u);
    EXPECT_EQ(fin[0].u, a);
    EXPECT_EQ(fin[0].ti, "Page A");
}

}  // namespace
}  // namespace sorvenia
