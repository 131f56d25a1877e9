// Links the user opens elsewhere, as the tab model places them: behind after the opener and
// after the run opened from it, in front, or handed to the window list; the run ends when
// the user goes elsewhere.

#include "window/banc_onglets.hpp"

namespace sorvenia::test {
namespace {

using Liens = BancOnglets;

// Tab i's address, "*" for the active one, in one line.
std::string plan(Onglets& onglets) {
    std::string ligne;
    for (const auto& o : onglets.onglets()) {
        if (!ligne.empty()) ligne += ' ';
        ligne += o->url.substr(8, o->url.find('.') - 8);  // "https://x.test/" gives "x"
        if (o.get() == onglets.actif()) ligne += '*';
    }
    return ligne;
}

TEST_F(Liens, ChaqueDispositionSaPlace) {
    struct Cas {
        const char* quoi;
        std::vector<DispositionLien> clics;  // from "b", the active tab between "a" and "c"
        const char* plan;
        std::vector<std::string> fenetres;   // addresses handed over for new windows
    };
    const Cas cas[] = {
        {"behind: after its opener, which stays in front", {DispositionLien::ongletFond}, "a b* l0 c", {}},
        {"a second one behind goes after the first",
         {DispositionLien::ongletFond, DispositionLien::ongletFond, DispositionLien::ongletFond},
         "a b* l0 l1 l2 c", {}},
        {"in front: after its opener, shown", {DispositionLien::ongletPremierPlan}, "a b l0* c", {}},
        {"in front after two behind: after them",
         {DispositionLien::ongletFond, DispositionLien::ongletFond, DispositionLien::ongletPremierPlan},
         "a b l0 l1 l2* c", {}},
        {"a window: no tab here", {DispositionLien::fenetre}, "a b* c", {"https://l0.test/"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        while (!onglets.onglets().empty()) onglets.fermer(onglet(0));
        for (const char* site : {"a", "b", "c"}) onglets.ouvrir(std::string("https://") + site + ".test/");
        onglets.activer(onglet(1));
        std::vector<std::string> fenetres;
        auto connexion = onglets.fenetreDemandee.connect([&](const std::string& a) { fenetres.push_back(a); });
        VueFactice& opener = vue(1);
        for (std::size_t i = 0; i < c.clics.size(); ++i) {
            opener.lienAilleurs.emit("https://l" + std::to_string(i) + ".test/", c.clics[i]);
        }
        connexion.disconnect();
        EXPECT_EQ(plan(onglets), c.plan);
        EXPECT_EQ(fenetres, c.fenetres);
        // Each new tab loads its link at once, behind or not.
        for (const auto& o : onglets.onglets()) {
            if (o->url.starts_with("https://l")) {
                EXPECT_EQ(dynamic_cast<VueFactice&>(*o->vue).chargements, std::vector<std::string>{o->url});
            }
        }
        EXPECT_EQ(hote.visible, onglets.actif()->vue.get());
    }
}

// The run of tabs opened from one tab ends when the user shows another tab or the opener
// leaves its page; a tab moved meanwhile still takes the next one after it.
TEST_F(Liens, LaSuiteSArreteQuandOnVaAilleurs) {
    struct Cas {
        const char* quoi;
        std::function<void(Liens&)> entre;  // between the first and the second link
        const char* plan;
    };
    const Cas cas[] = {
        {"nothing: after the first", [](Liens&) {}, "a b* l0 l1 c"},
        {"another tab shown and back: after the opener again",
         [](Liens& t) {
             t.onglets.activer(t.onglet(0));
             t.onglets.activer(t.onglet(1));
         },
         "a b* l1 l0 c"},
        {"the opener navigates: after the opener again",
         [](Liens& t) { t.vue(1).demarrerChargement("https://b.test/suite"); }, "a b* l1 l0 c"},
        {"the first moved to the end: after it", [](Liens& t) { t.onglets.deplacer(t.onglet(2), 3); },
         "a b* c l0 l1"},
        {"the first closed: after the opener", [](Liens& t) { t.onglets.fermer(t.onglet(2)); }, "a b* l1 c"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        while (!onglets.onglets().empty()) onglets.fermer(onglet(0));
        for (const char* site : {"a", "b", "c"}) onglets.ouvrir(std::string("https://") + site + ".test/");
        onglets.activer(onglet(1));
        vue(1).lienAilleurs.emit("https://l0.test/", DispositionLien::ongletFond);
        c.entre(*this);
        vue(1).lienAilleurs.emit("https://l1.test/", DispositionLien::ongletFond);
        EXPECT_EQ(plan(onglets), c.plan);
    }
}

// A tab behind counts as hidden from its opening: unloaded in time like any other.
TEST_F(Liens, UnOngletDerriereEstCacheDesSonOuverture) {
    onglets.ouvrir("https://a.test/");
    const auto ouvert = horloge.maintenant();
    vue(0).lienAilleurs.emit("https://l0.test/", DispositionLien::ongletFond);
    EXPECT_EQ(onglet(1).cacheDepuis, ouvert);
    EXPECT_EQ(onglet(0).cacheDepuis, Horloge::Instant::max());
    EXPECT_EQ(hote.visible, &vue(0));
}

}  // namespace
}  // namespace sorvenia::test
