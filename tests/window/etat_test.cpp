// The state snapshot the internal pages receive.

#include "window/logique/etat.hpp"

#include <gtest/gtest.h>

#include "settings/chemins.hpp"
#include "settings/da.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia::test {
namespace {

using nlohmann::json;

class Etat : public AvecDossierTemp {
protected:
    // Settings live in the test's temporary folder, so each test starts from the defaults; pages()
    // also supplies the shortcuts file that the first test compares with.
    Reglages reglages{dossier() / "parametres.json", pages()};
    EtatFenetre fenetre;
    // The fourth member, the refusal, is left out and must come out as null, like the absent ready
    // version.
    EtatMiseAJour miseAJour{"1.2.3", true, std::nullopt};
};

TEST_F(Etat, AvecLesReglagesParDefaut) {
    const json e = etat(reglages, fenetre, miseAJour);
    EXPECT_EQ(e["type"], "etat");
    EXPECT_EQ(e["reglages"], Reglages::defauts());
    // Adding or removing a default setting changes this count, even though the comparison above
    // would still pass.
    EXPECT_EQ(e["reglages"].size(), 22u);
    EXPECT_EQ(e["vpn"], "eteint");
    EXPECT_EQ(e["version"], "1.2.3");
    EXPECT_EQ(e["installe"], true);
    // A const json must not be indexed with a missing key, so the snapshot has to carry these keys
    // even when there is nothing to report.
    EXPECT_TRUE(e["majPrete"].is_null());
    EXPECT_TRUE(e["majRefus"].is_null());
    const json livres = json::parse(DossierTemp::lire(pages() / "raccourcis.json"));
    EXPECT_EQ(e["raccourcis"], livres);
    // The colours of the accent the settings hold at the moment of the call.
    EXPECT_EQ(e["couleurs"], (json{{"acc", "229, 56, 74"}, {"hi", "255, 142, 154"}, {"lo", "122, 13, 28"}}));
    // Changing the setting after the first snapshot shows that the colours are worked out again on
    // each call.
    reglages.poser("Accent", "#3b82f6");
    EXPECT_EQ(etat(reglages, fenetre, miseAJour)["couleurs"],
              (json{{"acc", "60, 130, 245"}, {"hi", "133, 179, 255"}, {"lo", "7, 52, 126"}}));
    ASSERT_EQ(e["accents"].size(), DA::accents().size());
    EXPECT_EQ(e["accents"][3], (json{{"hex", "#22c28a"}, {"nom", "Émeraude"}}));
    std::vector<std::string> ids;
    for (const auto& m : e["moteurs"]) {
        EXPECT_EQ(m.size(), 2u) << m;  // no search address
        ids.push_back(m["id"]);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"google", "duckduckgo", "bing", "qwant", "ecosia"}));
    EXPECT_EQ(e["ajouts"], (json{{"studio", nullptr}, {"fond", nullptr}, {"synchro", ""}}));
}

TEST_F(Etat, SansLaSessionNiLeTexteDesRaccourcis) {
    reglages.poser("Session", json::array({{{"Url", "https://a.fr/"}, {"Titre", "A"}}}));
    // The shortcuts are stored as JSON text. The snapshot leaves that text out of its settings and
    // gives the parsed list under its own key, keeping even the 7, which is no shortcut.
    reglages.poser("Raccourcis", R"([{"type":"site","nom":"A","url":"https://a.fr/"},7])");
    // A setting that holds null stays in the snapshot as null, and an unknown one passes through
    // unchanged.
    reglages.poser("Memoire", nullptr);
    reglages.poser("Inconnue", "gardée");
    const json e = etat(reglages, fenetre, miseAJour);
    EXPECT_FALSE(e["reglages"].contains("Session"));
    EXPECT_FALSE(e["reglages"].contains("Raccourcis"));
    EXPECT_TRUE(e["reglages"]["Memoire"].is_null());
    EXPECT_EQ(e["reglages"]["Inconnue"], "gardée");
    EXPECT_EQ(e["raccourcis"], json::parse(R"([{"type":"site","nom":"A","url":"https://a.fr/"},7])"));
}

TEST_F(Etat, AjoutsDeLaFenetre) {
    // The background address needs both "image" as the background and a file name that is a
    // string: null, 12 or "nuit" gives null. The studio follows its flag: off gives null even with
    // "Logic Pro" known, on without a name gives an empty string, so pages can tell the two apart.
    const struct {
        json fond, fichier;
        bool studio;
        std::optional<std::string> daw;
        json attenduFond, attenduStudio;
    } cas[] = {
        {"image", "fond.png", false, {}, "sorvenia://fichiers/fond.png?v=1734000000123", nullptr},
        {"image", nullptr, true, "Ableton Live", nullptr, "Ableton Live"},
        {"nuit", "fond.png", true, {}, nullptr, ""},
        {"image", 12, false, "Logic Pro", nullptr, nullptr},
    };
    for (const auto& c : cas) {
        // All the cases share one settings object, so each must set both values again or it would
        // inherit the previous case's.
        reglages.poser("Fond", c.fond);
        reglages.poser("FondFichier", c.fichier);
        // This number does not fit in 32 bits and must reach the address's v parameter whole.
        reglages.poser("FondVersion", 1734000000123);
        fenetre = {"actif", c.daw, c.studio, "Synchronisé à 14:05."};
        const json e = etat(reglages, fenetre, {"1", false, "2.0", "expiree"});
        EXPECT_EQ(e["ajouts"]["fond"], c.attenduFond) << c.fond << c.fichier;
        EXPECT_EQ(e["ajouts"]["studio"], c.attenduStudio) << c.studio;
        EXPECT_EQ(e["ajouts"]["synchro"], "Synchronisé à 14:05.");
        EXPECT_EQ(e["vpn"], "actif");
        EXPECT_EQ(e["majPrete"], "2.0");
        EXPECT_EQ(e["majRefus"], "expiree");
    }
}

}  // namespace
}  // namespace sorvenia::test
