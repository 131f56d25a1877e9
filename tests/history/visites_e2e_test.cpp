// Only pages that really loaded become visits: on the real engine, a refused connection, an
// unknown host, a link that turns into a download, a load stopped by the user and a load
// given up for want of a response leave the history as it was; a good load is recorded once.

#include <functional>

#include <gio/gio.h>
#include <gtest/gtest.h>

#include "engine/moteur.hpp"
#include "history/historique.hpp"
#include "interfaces/gobjet.hpp"
#include "platform/applications.hpp"
#include "platform/horloge_glib.hpp"
#include "support/webkit_banc.hpp"
#include "window/logique/onglets.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class VisitesE2e : public test::BancWebkit {
protected:
    VisitesE2e() {
        Historique::redefinir(application() / "historique.jsonl");
        serveur_.page("/a.html", "text/html", "<title>Page A</title><a id=d href='/archive.bin'>d</a>");
        serveur_.page("/archive.bin", "application/octet-stream", std::string(4096, 'z'));
        // Takes connections and never answers.
        muet_ = GObjet<GSocket>::adopter(
            g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr));
        auto boucle = GObjet<GInetAddress>::adopter(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
        auto ecoute = GObjet<GSocketAddress>::adopter(g_inet_socket_address_new(boucle.get(), 0));
        g_socket_bind(muet_.get(), ecoute.get(), TRUE, nullptr);
        g_socket_listen(muet_.get(), nullptr);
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
        moteur_ = std::make_unique<Moteur>(reglages());
        onglets_ = std::make_unique<Onglets>(Services{
            moteur_->fabrique(), reglages(), horlogeSysteme(), studio_,
            [](const std::string& u, const std::string& ti) { Historique::ajouter(u, ti); },
            [this](const std::string& nom) { return std::optional(temp_ / nom); }});
        onglets_->vueCreee.connect([this](VueWeb& v) { montrer(v); });
    }
    ~VisitesE2e() override {
        onglets_.reset();
        laisserTourner(100ms);
        Historique::redefinir();
    }

    GObjet<GSocket> muet_;
    std::string muette_;
    std::string refuse_;
    DetecteurDaw studio_{applicationsBureau(), horlogeSysteme()};
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<Onglets> onglets_;
};

TEST_F(VisitesE2e, SeulUnChargementSansErreurEstUneVisite) {
    const std::string a = serveur_.adresse("/a.html");
    auto& onglet = onglets_->ouvrir(a);
    VueWeb& vue = *onglet.vue;
    auto finiSur = [&](const std::string& adresse) {
        return attendre([&] { return vue.adresse() == adresse && !vue.enChargement(); });
    };
    ASSERT_TRUE(finiSur(a));
    ASSERT_TRUE(attendre([] { return Historique::chercher("").size() == 1; }, 10s));
    EXPECT_EQ(Historique::chercher("")[0].u, a);

    struct Cas {
        const char* quoi;
        std::function<void()> faire;
    };
    const Cas cas[] = {
        {"connection refused", [&] { vue.charger(refuse_); }},
        {"unknown host", [&] { vue.charger("http://exemple.invalid/"); }},
        {"a link that turns into a download",
         [&] { evaluer(vue, "document.getElementById('d').click(); 0"); }},
        {"a load stopped by the user",
         [&] {
             vue.charger(muette_);
             attendre([&] { return vue.adresse() == muette_; }, 5s);
             laisserTourner(300ms);
             vue.arreter();
         }},
        {"a load given up for want of a response",
         [&] {
             vue.charger(muette_);
             attendre([&] { return vue.adresse() == muette_; }, 5s);
             laisserTourner(300ms);
             vue.expirer();
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Each from the good page, the history emptied: a re-recorded page would show too.
        if (vue.adresse() != a) {
            ASSERT_TRUE(charger(vue, a));
        }
        laisserTourner(1700ms);
        Historique::effacer();
        c.faire();
        EXPECT_TRUE(attendre([&] { return !vue.enChargement(); }));
        laisserTourner(2500ms);  // past the delay of a record
        const auto apres = Historique::chercher("");
        EXPECT_TRUE(apres.empty()) << apres.front().u;
    }

    ASSERT_TRUE(charger(vue, a));
    laisserTourner(3s);
    const auto fin = Historique::chercher("");
    ASSERT_EQ(fin.size(), 1u);
    EXPECT_EQ(fin[0].u, a);
    EXPECT_EQ(fin[0].ti, "Page A");
}

}  // namespace
}  // namespace sorvenia
