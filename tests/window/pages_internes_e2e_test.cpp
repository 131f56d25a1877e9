// The internal pages' protocol on the real engine: a setting changed by an internal page's
// script reaches the settings file, and another window's internal page hears of it.

#include <gtest/gtest.h>

#include "support/banc_fenetres.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class PagesInternesE2e : public test::BancFenetres {
protected:
    Fenetre& fenetre(const std::string& adresse) { return ouvrir({adresse}); }
    // The page's own listener on the bridge, keeping every message it receives.
    bool ecouter(VueWeb& vue) {
        return evaluer(vue,
                       "window.__recus = []; chrome.webview.addEventListener('message', function (e) {"
                       " window.__recus.push(e.data); }); 1") == "1";
    }
};

TEST_F(PagesInternesE2e, ChangementDUnePageAtteintLeFichierEtLesAutresFenetres) {
    auto& a = fenetre(Fenetre::pageParametres);
    auto& b = fenetre(Fenetre::accueil);
    auto& pageA = *a.onglets().onglets()[0];
    auto& pageB = *b.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return pageA.vue && pageB.vue && !pageA.charge && !pageB.charge; }));
    ASSERT_TRUE(ecouter(*pageA.vue));
    ASSERT_TRUE(ecouter(*pageB.vue));

    ASSERT_EQ(evaluer(*pageA.vue,
                      "chrome.webview.postMessage({type: 'changer', cle: 'Accent', valeur: '#3B82F6'});"
                      "chrome.webview.postMessage({type: 'changer', cle: 'DechargementMinutes', valeur: 5000}); 1"),
              "1");
    const std::string attendu =
        "window.__recus.some(function (m) { return m.type === 'etat' && m.couleurs.acc === '60, 130, 245'"
        " && m.reglages.Accent === '#3b82f6'; })";
    EXPECT_TRUE(attendre([&] { return evaluer(*pageB.vue, attendu) == "true"; }));
    // The sender hears the answer of each of its commands.
    EXPECT_TRUE(attendre([&] {
        return evaluer(*pageA.vue, "window.__recus.some(function (m) { return m.reglages.DechargementMinutes === 1440; })") ==
               "true";
    }));
    const std::string fichier = test::DossierTemp::lire(reglages().fichier());
    EXPECT_NE(fichier.find("\"#3b82f6\""), std::string::npos) << fichier;
    EXPECT_NE(fichier.find("\"DechargementMinutes\": 1440"), std::string::npos) << fichier;
}

}  // namespace
}  // namespace sorvenia
