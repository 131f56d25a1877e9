// The shared engine's configuration in a real engine: user agent, page scripts following the
// settings and the accent for pages loaded afterwards, the pages' dark or light appearance,
// and clearing web data.

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/moteur.hpp"
#include "settings/da.hpp"
#include "support/dossier_temp.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

using test::DossierTemp;
using namespace std::chrono_literals;

// Each test makes its own Moteur after setting up the settings and pages it needs, then drives
// views from its factory and reads the outcome from inside the page. The six pages are alike, so
// what differs between two loads comes from the engine's settings or from stored data. The
// google.js written here copies the accent's "acc" into window.__google, which shows both that the
// script ran and which accent was defined before it.
class MoteurE2e : public test::BancWebkit {
protected:
    MoteurE2e() {
        for (int i = 0; i < 6; ++i) serveur_.page("/p" + std::to_string(i), "text/html", "<title>p</title>");
        // The "|| {}" leaves window.__google undefined, instead of throwing, when no accent was
        // defined.
        DossierTemp::ecrire(pages() / "google.js", "window.__google = (window.__SORVENIA_ACCENT || {}).acc;");
    }

    // The result is JSON text: a string comes back with its quotes, a boolean as a bare true or
    // false. A script that yields no value gives "?", which matches none of the expected results.
    std::string apres(VueWeb& vue, int page, const std::string& script) {
        EXPECT_TRUE(charger(vue, serveur_.adresse("/p" + std::to_string(page))));
        return evaluer(vue, script).value_or("?");
    }
};

TEST_F(MoteurE2e, AgentUtilisateur) {
    Moteur moteur(reglages(), chemins());
    auto vue = moteur.fabrique().creer();
    const std::string agent = apres(*vue, 0, "navigator.userAgent");
    // The last quote belongs to the JSON string. Only the end is compared, since the start of the
    // agent is left to the web engine.
    EXPECT_TRUE(agent.ends_with(" Version/17.0 Safari/605.1.15 SORVENIA\"")) << agent;
}

// The interface's side of the engine is made without GL on a machine without a graphics
// device; the pages' processes, started afterwards, still draw WebGL.
TEST_F(MoteurE2e, LesPagesGardentWebGlQuandLeMoteurSeFaitSansGl) {
    const bool avant = std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES") != nullptr;
    Moteur moteur(reglages(), chemins());
    // Child processes inherit the environment, so a variable left set here would also steer the
    // pages' choice of EGL driver. Only its presence is compared, not its value.
    EXPECT_EQ(std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES") != nullptr, avant);
    auto vue = moteur.fabrique().creer();
    montrer(*vue);
    // Reading a pixel back proves that drawing works, not just that a context exists: the clear
    // colour 0, 1, 0, 1 returns as the bytes 0,255,0,255.
    EXPECT_EQ(apres(*vue, 0,
                    "(() => { const gl = document.createElement('canvas').getContext('webgl');"
                    " if (!gl) return 'aucun'; gl.clearColor(0, 1, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);"
                    " const p = new Uint8Array(4); gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, p);"
                    " return p.join(','); })()"),
              "\"0,255,0,255\"");
}

// One view goes through all the loads. Each change of setting is followed by majScripts() and then
// a new page, because scripts are injected when a document loads.
TEST_F(MoteurE2e, ScriptGoogleSuitLeReglageEtLAccentPourLesPagesSuivantes) {
    reglages().poser("GoogleSorvenia", false);
    Moteur moteur(reglages(), chemins());
    auto vue = moteur.fabrique().creer();
    EXPECT_EQ(apres(*vue, 0, "typeof window.__google"), "\"undefined\"");

    reglages().poser("GoogleSorvenia", true);
    moteur.majScripts();
    const Teintes initiales;
    EXPECT_EQ(apres(*vue, 1, "window.__google"), "\"" + DA::triplet(initiales.braise) + "\"");
    // Dumped twice: the inner dump is the text JSON.stringify returns, the outer one quotes it as
    // evaluer does. nlohmann::json sorts its keys, so the page's object must list acc, hi, lo in
    // that order.
    EXPECT_EQ(evaluer(*vue, "JSON.stringify(window.__SORVENIA_ACCENT)"),
              nlohmann::json(nlohmann::json{{"acc", DA::triplet(initiales.braise)},
                                            {"hi", DA::triplet(initiales.braiseClaire)},
                                            {"lo", DA::triplet(initiales.sang)}}.dump()).dump());

    reglages().poser("Accent", "#3366ff");
    const Teintes bleues = DA::teintes("#3366ff");
    // With equal tints the next check would pass even if the accent had not followed.
    ASSERT_NE(bleues, initiales);
    moteur.majScripts();
    EXPECT_EQ(apres(*vue, 2, "window.__google"), "\"" + DA::triplet(bleues.braise) + "\"");

    // The file is read once per run: emptying it now changes nothing.
    DossierTemp::ecrire(pages() / "google.js", "");
    moteur.majScripts();
    EXPECT_EQ(apres(*vue, 3, "typeof window.__google"), "\"string\"");

    reglages().poser("GoogleSorvenia", false);
    moteur.majScripts();
    // Turning the setting off takes away the accent as well as the script; the two typeof results
    // are simply joined.
    EXPECT_EQ(apres(*vue, 4, "typeof window.__google + typeof window.__SORVENIA_ACCENT"), "\"undefinedundefined\"");
}

// The empty file replaces the fixture's before the engine is made, so there is no earlier content
// to fall back on. The accent is left out too.
TEST_F(MoteurE2e, GoogleJsVideRienNEstAjoute) {
    DossierTemp::ecrire(pages() / "google.js", "");
    Moteur moteur(reglages(), chemins());
    auto vue = moteur.fabrique().creer();
    EXPECT_EQ(apres(*vue, 0, "typeof window.__SORVENIA_ACCENT"), "\"undefined\"");
}

TEST_F(MoteurE2e, ApparenceSombreOuClaire) {
    reglages().poser("SitesSombres", false);
    Moteur moteur(reglages(), chemins());
    auto vue = moteur.fabrique().creer();
    montrer(*vue);
    const std::string requete = "matchMedia('(prefers-color-scheme: dark)').matches";
    EXPECT_EQ(apres(*vue, 0, requete), "false");
    // A page already shown follows at once.
    reglages().poser("SitesSombres", true);
    moteur.majApparence();
    // Polled without a reload, as the change reaches the page's process asynchronously.
    EXPECT_TRUE(attendre([&] { return evaluer(*vue, requete) == "true"; }, 5s));
    reglages().poser("SitesSombres", false);
    moteur.majApparence();
    EXPECT_TRUE(attendre([&] { return evaluer(*vue, requete) == "false"; }, 5s));
}

TEST_F(MoteurE2e, EffacerLesDonneesDesSites) {
    Moteur moteur(reglages(), chemins());
    auto vue = moteur.fabrique().creer();
    // max-age makes the cookie a lasting one instead of a session cookie. The closing 0 gives the
    // script a plain value, which is ignored.
    apres(*vue, 0, "localStorage.setItem('cle', 'valeur'); document.cookie = 'miam=1; max-age=3600'; 0");
    // Read from another page of the same origin, "valeur" and "miam=1" joined prove the data was
    // stored, so its absence later is due to the clearing.
    EXPECT_EQ(apres(*vue, 1, "localStorage.getItem('cle') + document.cookie"), "\"valeurmiam=1\"");
    bool fini = false;
    // The last hour holds what was just set.
    moteur.effacerDonnees(true, true, std::chrono::hours(1), [&] { fini = true; });
    ASSERT_TRUE(attendre([&] { return fini; }, 10s));
    // A missing key reads as null and no cookie as an empty string, hence "null" alone.
    EXPECT_EQ(apres(*vue, 2, "String(localStorage.getItem('cle')) + document.cookie"), "\"null\"");
    // Everything, again once set anew.
    apres(*vue, 3, "localStorage.setItem('cle', 'valeur'); document.cookie = 'miam=1; max-age=3600'; 0");
    EXPECT_EQ(apres(*vue, 4, "localStorage.getItem('cle') + document.cookie"), "\"valeurmiam=1\"");
    fini = false;
    // A span of zero means no time limit, unlike the hour above.
    moteur.effacerDonnees(true, true, std::chrono::microseconds::zero(), [&] { fini = true; });
    ASSERT_TRUE(attendre([&] { return fini; }, 10s));
    EXPECT_EQ(apres(*vue, 5, "String(localStorage.getItem('cle')) + document.cookie"), "\"null\"");
    // Nothing asked: the store still answers.
    fini = false;
    // A caller waiting on the callback would hang if it were skipped when both kinds are refused.
    moteur.effacerDonnees(false, false, std::chrono::microseconds::zero(), [&] { fini = true; });
    EXPECT_TRUE(attendre([&] { return fini; }, 10s));
}

// One site's data goes; another site's stays.
TEST_F(MoteurE2e, EffacerUnSeulSite) {
    Moteur moteur(reglages(), chemins());
    auto ici = moteur.fabrique().creer();
    auto ailleurs = moteur.fabrique().creer();
    const std::string poser = "localStorage.setItem('cle', 'valeur'); document.cookie = 'miam=1; max-age=3600'; 0";
    const std::string lire = "String(localStorage.getItem('cle')) + document.cookie";
    // The path is the same for both sites, so the host alone separates their storage and cookies.
    auto sur = [&](VueWeb& vue, const std::string& hote, const std::string& script) {
        EXPECT_TRUE(charger(vue, serveur_.adresse("/p0", hote)));
        return evaluer(vue, script).value_or("?");
    };
    sur(*ici, "127.0.0.1", poser);
    sur(*ailleurs, "ailleurs.localhost", poser);
    bool fini = false;
    moteur.effacerSite("127.0.0.1", [&] { fini = true; });
    ASSERT_TRUE(attendre([&] { return fini; }, 10s));
    EXPECT_EQ(sur(*ici, "127.0.0.1", lire), "\"null\"");
    // The second site was filled before the clearing, so finding its values intact shows that only
    // the named host was touched.
    EXPECT_EQ(sur(*ailleurs, "ailleurs.localhost", lire), "\"valeurmiam=1\"");
    // A site that keeps nothing: done all the same.
    fini = false;
    moteur.effacerSite("rien.localhost", [&] { fini = true; });
    EXPECT_TRUE(attendre([&] { return fini; }, 10s));
}

}  // namespace
}  // namespace sorvenia
