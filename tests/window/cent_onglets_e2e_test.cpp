// A hundred tabs on the real engine, opened a few at a time in one window and then closed:
// every web view they made is finalised and every web process they started is gone. The
// process's memory at the start, with the hundred open and after closing them is printed
// (figures to read, not to assert).

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/banc_fenetres.hpp"
#include "support/processus_web.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;
using test::Memoire;
using test::memoireProcessus;
using test::processusWeb;

class CentOngletsE2e : public test::BancFenetres {
protected:
    CentOngletsE2e() {
        serveur_.page("/onglet.html", "text/html",
                      "<title>Onglet</title><p>Une page avec un peu de texte, une image et un script.</p>"
                      "<canvas id=c width=200 height=100></canvas><script>"
                      "const g = c.getContext('2d'); g.fillRect(10, 10, 50, 50);"
                      "document.title = 'Onglet ' + location.search.slice(3)</script>");
        moteur();
    }

    Fenetre& fenetre(const std::string& adresse) { return ouvrir({adresse}); }
    static bool charge(const Onglet& o) { return o.vue && !o.charge && o.titre.starts_with("Onglet "); }

    // Web views alive among those the fixture follows.
    std::size_t vuesVivantes() const {
        const auto v = suivi_.vivants();
        return static_cast<std::size_t>(std::count(v.begin(), v.end(), "WebKitWebView"));
    }

    static void afficher(const char* moment, const Memoire& m, int processus) {
        std::printf("[cent onglets] %-22s RSS %6llu Kio  PSS %6llu Kio  processus web %d\n", moment,
                    static_cast<unsigned long long>(m.rssKo), static_cast<unsigned long long>(m.pssKo), processus);
        std::fflush(stdout);
    }
};

TEST_F(CentOngletsE2e, CentOngletsOuvertsPuisFermesNeLaissentRien) {
    constexpr int kOnglets = 100;
    constexpr int kParVague = 5;
    Fenetre& f = fenetre(serveur_.adresse("/onglet.html?n=0"));
    ASSERT_TRUE(attendre([&] { return charge(*f.onglets().actif()); }, 30s));
    const std::size_t vuesAuDebut = vuesVivantes();
    const int processusAuDebut = processusWeb();
    const Memoire debut = memoireProcessus();
    afficher("au début (1 onglet)", debut, processusAuDebut);

    std::vector<Onglet*> ouverts;
    for (int vague = 0; vague < kOnglets / kParVague; ++vague) {
        std::vector<Onglet*> cette;
        for (int i = 1; i <= kParVague; ++i) {
            const int n = vague * kParVague + i;
            cette.push_back(&f.onglets().ouvrir(serveur_.adresse("/onglet.html?n=" + std::to_string(n))));
        }
        ASSERT_TRUE(attendre([&] { return std::all_of(cette.begin(), cette.end(), [](Onglet* o) { return charge(*o); }); },
                             60s))
            << "vague " << vague;
        ouverts.insert(ouverts.end(), cette.begin(), cette.end());
    }
    ASSERT_EQ(f.onglets().onglets().size(), static_cast<std::size_t>(kOnglets + 1));
    const int processusOuverts = processusWeb();
    afficher("100 onglets ouverts", memoireProcessus(), processusOuverts);
    EXPECT_GT(processusOuverts, processusAuDebut);

    for (Onglet* o : ouverts) f.onglets().fermer(*o);
    ASSERT_EQ(f.onglets().onglets().size(), 1u);

    // Each closed tab's view is finalised and its web process ends.
    EXPECT_TRUE(attendre([&] { return vuesVivantes() == vuesAuDebut; }, 30s))
        << vuesVivantes() << " vues vivantes, " << vuesAuDebut << " au début";
    EXPECT_TRUE(attendre([&] { return processusWeb() <= processusAuDebut; }, 30s))
        << processusWeb() << " processus web, " << processusAuDebut << " au début";
    // Give the allocator the engine's deferred frees before reading the figure.
    laisserTourner(2s);
    afficher("après fermeture", memoireProcessus(), processusWeb());
}

}  // namespace
}  // namespace sorvenia
