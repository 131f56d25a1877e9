// Tabs of one site sharing a web process, on the real engine, with sharing forced on as when
// memory is short: two tabs of one site run in one process and a tab of another site in its
// own; that process ending shows our crash page in both tabs, and "Recharger" brings each back.

#include <algorithm>
#include <csignal>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/banc_fenetres.hpp"
#include "platform/horloge_glib.hpp"
#include "support/processus_web.hpp"
#include "window/fenetre.hpp"
#include "window/logique/partage_processus.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class SansMemoire : public MemoireSysteme {
public:
    std::optional<FiguresMemoire> figures() const override { return std::nullopt; }
    std::optional<Horloge::Instant> derniereAlerte() const override { return std::nullopt; }
};

class PartageProcessusE2e : public test::BancFenetres {
protected:
    PartageProcessusE2e() {
        serveur_.page("/p.html", "text/html",
                      "<title>Page</title><script>document.title = location.hostname + location.search"
                      "</script><p>Une page.</p>");
        moteur();
    }

    std::string page(const std::string& hote, int n) {
        return serveur_.adresse("/p.html?" + std::to_string(n), hote);
    }
    static std::string titre(const std::string& hote, int n) { return hote + "?" + std::to_string(n); }
    static bool montre(const Onglet& o, const std::string& t) { return o.vue && !o.charge && o.titre == t; }
    static std::set<int> processus() {
        const auto p = test::descendants("WebKitWebProces");
        return {p.begin(), p.end()};
    }
    // Web processes now that were not in `avant`, once they stop changing.
    static std::set<int> nouveaux(const std::set<int>& avant) {
        std::set<int> vus;
        laisserTourner(300ms);  // a process that was to start has by then
        for (int pid : processus()) {
            if (!avant.contains(pid)) vus.insert(pid);
        }
        return vus;
    }

    SansMemoire memoire_;
    PartageProcessus partage_{memoire_, horlogeSysteme(), ModePartage::toujours};
};

TEST_F(PartageProcessusE2e, DeuxOngletsDUnSiteDansUnProcessusQuiPlanteEnsemble) {
    Services s = services();
    s.partage = &partage_;
    const auto avant = processus();
    Fenetre& f = ouvrir({page("un.localhost", 1)}, s);
    Onglets& onglets = f.onglets();
    Onglet& a1 = *onglets.actif();
    ASSERT_TRUE(attendre([&] { return montre(a1, titre("un.localhost", 1)); }, 30s)) << a1.titre;
    const auto processusA = nouveaux(avant);
    ASSERT_EQ(processusA.size(), 1u);

    Onglet& a2 = onglets.ouvrir(page("un.localhost", 2));
    ASSERT_TRUE(attendre([&] { return montre(a2, titre("un.localhost", 2)); }, 30s)) << a2.titre;
    EXPECT_EQ(nouveaux(avant), processusA) << "le second onglet du site a son propre processus";
    EXPECT_EQ(a1.vue->processus().vues, 2);

    Onglet& b = onglets.ouvrir(page("deux.localhost", 1));
    ASSERT_TRUE(attendre([&] { return montre(b, titre("deux.localhost", 1)); }, 30s)) << b.titre;
    auto tous = nouveaux(avant);
    EXPECT_EQ(tous.size(), 2u) << "un autre site rejoint le processus";
    EXPECT_EQ(b.vue->processus().vues, 1);

    // The shared process ends: both its tabs show our page, the other site's tab stays.
    ::kill(*processusA.begin(), SIGKILL);
    for (Onglet* o : {&a1, &a2}) {
        EXPECT_TRUE(attendre([&] { return montre(*o, "Cette page a planté"); })) << o->titre;
    }
    EXPECT_TRUE(montre(b, titre("deux.localhost", 1))) << b.titre;
    EXPECT_EQ(a1.url, page("un.localhost", 1));
    EXPECT_EQ(a2.url, page("un.localhost", 2));
    // Our page of the ended process is no place for a new tab of the site.
    EXPECT_FALSE(a1.vue->processus().accueillant);

    // "Recharger" on each brings its own page back.
    int n = 1;
    for (Onglet* o : {&a1, &a2}) {
        onglets.activer(*o);
        ASSERT_TRUE(evaluer(*o->vue, "document.getElementById('recharger').click(); 1"));
        EXPECT_TRUE(attendre([&] { return montre(*o, titre("un.localhost", n)); }, 30s)) << o->titre;
        ++n;
    }
    EXPECT_TRUE(a1.vue->processus().accueillant);
}

// Unloading a hidden tab of a shared process leaves its sibling running; the process goes with
// the last of its views.
TEST_F(PartageProcessusE2e, LeProcessusPartageSEnVaAvecSaDerniereVue) {
    Services s = services();
    s.partage = &partage_;
    const auto avant = processus();
    Fenetre& f = ouvrir({page("un.localhost", 1)}, s);
    Onglets& onglets = f.onglets();
    Onglet& a1 = *onglets.actif();
    ASSERT_TRUE(attendre([&] { return montre(a1, titre("un.localhost", 1)); }, 30s));
    Onglet& a2 = onglets.ouvrir(page("un.localhost", 2));
    ASSERT_TRUE(attendre([&] { return montre(a2, titre("un.localhost", 2)); }, 30s));
    const auto partage = nouveaux(avant);
    ASSERT_EQ(partage.size(), 1u);
    Onglet& autre = onglets.ouvrir(page("deux.localhost", 1));  // keeps the window open
    ASSERT_TRUE(attendre([&] { return montre(autre, titre("deux.localhost", 1)); }, 30s));

    onglets.decharger(a1);
    laisserTourner(500ms);
    EXPECT_TRUE(processus().contains(*partage.begin()));
    EXPECT_EQ(evaluer(*a2.vue, "location.search"), "\"?2\"");  // still answering
    onglets.decharger(a2);
    EXPECT_TRUE(attendre([&] { return !processus().contains(*partage.begin()); }, 15s));
}

// Tabs opened together, as a window given many addresses opens them: a tab whose page has not
// yet been committed takes no other (the engine then left whole groups without a page), and
// tabs opened once their site's pages are in join those processes. Every one loads.
TEST_F(PartageProcessusE2e, DesOngletsOuvertsEnRafaleChargentTous) {
    Services s = services();
    s.partage = &partage_;
    std::vector<std::string> adresses;
    for (int n = 0; n < 100; ++n) adresses.push_back(page("site" + std::to_string(n % 10) + ".localhost", n));
    const auto avant = processus();
    Fenetre& f = ouvrir(adresses, s);
    const auto& tous = f.onglets().onglets();
    auto sansPage = [&] {
        std::string liste;
        for (std::size_t i = 0; i < tous.size(); ++i) {
            const auto& o = *tous[i];
            if (!(o.vue && !o.charge && o.titre.find(".localhost?") != std::string::npos)) liste += " " + std::to_string(i);
        }
        return liste;
    };
    ASSERT_TRUE(attendre([&] { return sansPage().empty(); }, 60s)) << "sans page :" << sansPage();
    const auto premiers = nouveaux(avant);
    EXPECT_EQ(premiers.size(), 100u);

    for (int n = 100; n < 120; ++n) f.onglets().ouvrir(page("site" + std::to_string(n % 10) + ".localhost", n));
    ASSERT_TRUE(attendre([&] { return sansPage().empty(); }, 60s)) << "sans page :" << sansPage();
    EXPECT_EQ(nouveaux(avant), premiers) << "les onglets ouverts après ceux de leur site n'ont pas partagé";
}

}  // namespace
}  // namespace sorvenia
