// Which settings a page may change, with which values, and what each change sets off.

#include "window/logique/changement.hpp"

#include <gtest/gtest.h>

#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;

// Each test gets its own temporary folder from the base class, so settings written by one test
// can't reach another.
class ChangementTest : public AvecDossierTemp {
protected:
    Reglages reglages{dossier() / "parametres.json", pages()};
};

// Effects by kind of key.
Changement commun() { return {.enregistrer = true, .profil = true}; }
// Starts from the common effects and raises one more flag through a member pointer:
// avec(&Changement::accent) expects saving, the profile effect and the accent effect together.
Changement avec(bool Changement::*effet) {
    auto c = commun();
    c.*effet = true;
    return c;
}
const Changement rien{};

// Numbers are truncated, then held to 0..1440: 12.9 gives 12, 5000 gives 1440 and -3 gives 0. The
// largest unsigned 64-bit value must also end at 1440; read as a signed number it would be -1 and
// end at 0.
TEST_F(ChangementTest, TableDesCles) {
    const json absente;  // nothing sent
    const struct {
        const char* cle;
        json valeur;
        json attendu;  // what the key holds afterwards
        Changement effets;
    } cas[] = {
        {"Moteur", "qwant", "qwant", commun()},
        {"Moteur", "altavista", "google", commun()},  // refused, but saved all the same
        {"Moteur", 3, "google", commun()},
        {"ReprendreSession", false, false, commun()},
        {"Animations", 0, false, commun()},
        {"MisesAJour", "oui", false, commun()},  // a string is not true
        {"ModeStudio", 2.5, true, commun()},
        {"DechargementMinutes", 5000, 1440, commun()},
        {"DechargementMinutes", -3, 0, commun()},
        {"DechargementMinutes", "15", 0, commun()},
        {"DechargementMinutes", 12.9, 12, commun()},
        {"VeilleSecondes", true, 1, commun()},
        {"VeilleSecondes", 1e300, 1440, commun()},
        {"VeilleSecondes", -1e300, 0, commun()},
        {"VeilleSecondes", 18446744073709551615u, 1440, commun()},
        {"VeilleSecondes", absente, 0, commun()},
        {"SitesSombres", false, false, avec(&Changement::apparence)},
        {"GoogleSorvenia", json::array({1}), false, avec(&Changement::scripts)},
        {"Bloqueur", 1, true, avec(&Changement::bloqueur)},
        {"Synchro", true, true, avec(&Changement::synchro)},
        {"Synchro", false, false, commun()},
        {"Accent", "#3B82F6", "#3b82f6", avec(&Changement::accent)},
        {"Accent", "3B82F6", "#e5384a", commun()},
        {"Accent", "#3B82F", "#e5384a", commun()},
        {"Accent", "#3B82FG", "#e5384a", commun()},
        {"Fond", "anime", "anime", {.enregistrer = true, .fond = true}},
        {"Fond", "image", "nuit", {.enregistrer = true, .fond = true}},  // no image uploaded yet
        {"Fond", "ciel", "nuit", {.enregistrer = true, .fond = true}},
        {"Vpn", true, false, {.vpn = true}},  // not stored here
        {"Vpn", absente, false, {.vpn = false}},
    };
    for (const auto& c : cas) {
        // A new object for each row, because the comparison with the defaults below would fail on
        // a value left by an earlier row.
        Reglages r(dossier() / "autre.json", pages());
        EXPECT_EQ(changer(r, c.cle, c.valeur), c.effets) << c.cle << " " << c.valeur;
        EXPECT_EQ(r.valeurs()[c.cle], c.attendu) << c.cle << " " << c.valeur;
        // Exactly that key changed, if any.
        auto autres = r.valeurs();
        auto defauts = Reglages::defauts();
        autres.erase(c.cle);
        defauts.erase(c.cle);
        EXPECT_EQ(autres, defauts) << c.cle;
    }
}

// Session and Raccourcis are given content first, so that overwriting or resetting them would show
// in the final comparison. The list also holds a known key in the wrong case and an empty key.
TEST_F(ChangementTest, CleHorsTableNeTouchePasAuxReglages) {
    reglages.poser("Session", json::array({{{"Url", "https://a.fr/"}}}));
    reglages.poser("Raccourcis", "[]");
    const json avant = reglages.valeurs();
    for (const char* cle : {"Traqueurs", "Session", "Raccourcis", "FondFichier", "FondVersion", "VpnRelais",
                            "moteur", "", "SynchroDate"}) {
        EXPECT_EQ(changer(reglages, cle, "x"), rien) << cle;
        EXPECT_EQ(changer(reglages, cle, 1), rien) << cle;
    }
    EXPECT_EQ(reglages.valeurs(), avant);
}

// Counterpart of the table's row where "image" falls back to "nuit": a file name in FondFichier is
// enough for it to be accepted. The test creates no such file on disk.
TEST_F(ChangementTest, FondImageUneFoisLeFichierPose) {
    reglages.poser("FondFichier", "fond.png");
    changer(reglages, "Fond", "image");
    EXPECT_EQ(reglages.s("Fond"), "image");
}

}  // namespace
}  // namespace sorvenia::test
