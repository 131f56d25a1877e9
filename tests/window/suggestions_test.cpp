// The rows offered under the address field: the first row, home sites, history, and the
// history rows that repeat an address already listed.

#include "window/logique/suggestions.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "history/historique.hpp"
#include "history/repli_http.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {

using nlohmann::json;
using L = LigneSuggestion;

class SuggestionsTest : public test::AvecDossierTemp {
protected:
    SuggestionsTest() : reglages_(dossier() / "parametres.json") {
        reglages_.poser("Raccourcis", json::array().dump());  // no shipped sites in the way
    }

    void sitesDe(const json& liste) { reglages_.poser("Raccourcis", liste.dump()); }
    std::vector<L> pour(const std::string& texte) { return proposerSuggestions(texte, reglages_, historique_); }

    Reglages reglages_;
    std::int64_t maintenant_ = 1'700'000'000'000;
    Historique historique_{dossier() / "historique.jsonl", [this] { return ++maintenant_; }};
};

TEST_F(SuggestionsTest, PremiereLigneRechercheOuAllerA) {
    const std::string chat = reglages_.recherche("chat");
    const struct {
        const char* texte;
        std::vector<L> attendu;  // empty: the list hides
    } cas[] = {
        {"", {}},
        {"  \t ", {}},
        {"chat", {{"Rechercher « chat »", "", chat, "magnifyingglass"}}},
        {" \tchat  ", {{"Rechercher « chat »", "", chat, "magnifyingglass"}}},
        {"Exemple.FR/x", {{"Aller à Exemple.FR/x", "", "https://Exemple.FR/x", "globe"}}},
        {"localhost:8080", {{"Aller à localhost:8080", "", "http://localhost:8080", "globe"}}},
        {"exemple.fr chat",
         {{"Rechercher « exemple.fr chat »", "", reglages_.recherche("exemple.fr chat"), "magnifyingglass"}}},
    };
    for (const auto& c : cas) EXPECT_EQ(pour(c.texte), c.attendu) << '"' << c.texte << '"';
}

// A host known this run to answer only over HTTP is shown as the address it will open; the
// list itself marks nothing for a fallback.
TEST_F(SuggestionsTest, AllerAMontreHttpPourUnHoteQuiNeParleQueHttp) {
    RepliHttp repli;
    repli.retenirHttp("127.0.0.1");
    const auto lignes = proposerSuggestions("127.0.0.1:8080/x", reglages_, historique_, &repli);
    ASSERT_FALSE(lignes.empty());
    EXPECT_EQ(lignes.front().url, "http://127.0.0.1:8080/x");
    EXPECT_EQ(proposerSuggestions("exemple.fr", reglages_, historique_, &repli).front().url, "https://exemple.fr");
    EXPECT_FALSE(repli.prendre("https://exemple.fr"));
}

TEST_F(SuggestionsTest, TroisSitesAuPlusDansLeurOrdrePuisLHistorique) {
    sitesDe(json::parse(R"([
        {"nom": "Vélo un", "url": "https://velo1.fr"},
        {"type": "dossier", "nom": "Dossier", "elements": [
            {"nom": "Autre", "url": "https://autre.fr"},
            {"nom": "Deux", "url": "https://velo2.fr"}]},
        {"nom": "Trois", "url": "https://VELO3.fr"},
        {"nom": "Quatre", "url": "https://velo4.fr"},
        {"nom": 7, "url": ["velo"]},
        {"nom": "Cinq", "url": "https://velo5.fr"}
    ])"));
    for (int i = 0; i < 8; ++i) historique_.ajouter("https://velo-histoire" + std::to_string(i) + ".fr/", "");

    const auto l = pour("velo");
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[0].symbole, "magnifyingglass");
    EXPECT_EQ(l[1], (L{"Vélo un", "https://velo1.fr", "https://velo1.fr", "star"}));
    EXPECT_EQ(l[2].titre, "Deux");  // out of its folder
    EXPECT_EQ(l[3].titre, "Trois");  // matched without regard to case
    for (std::size_t i = 4; i < 7; ++i) EXPECT_EQ(l[i].symbole, "clock") << i;
    // Without a title, the address stands in.
    EXPECT_EQ(l[4].titre, l[4].url);
    EXPECT_EQ(l[4].detail, l[4].url);

    // Every word must match, in the name or the address.
    const auto deux = pour("DEUX velo2");
    ASSERT_EQ(deux.size(), 2u);
    EXPECT_EQ(deux[1].titre, "Deux");

    // No site: the first row and six of the eight history matches.
    sitesDe(json::array());
    EXPECT_EQ(pour("velo").size(), 7u);
    EXPECT_EQ(pour("velo-histoire3").size(), 2u);
}

TEST_F(SuggestionsTest, LHistoriqueNeRepetePasUneAdresseDejaListee) {
    sitesDe(json::parse(R"([{"nom": "Exemple", "url": "https://exemple.fr/"}])"));
    // Oldest first: the history ranks them newest first (same count, same host bonus).
    for (const char* a : {"https://EXEMPLE.fr",         // the first row's, in other letters
                          "https://exemple.fr//",       // the site's, slashes aside
                          "http://exemple.fr/",         // another scheme is another address
                          "https://exemple.fr/page",    // repeated by the next one
                          "https://exemple.fr/page/"}) {
        historique_.ajouter(a, "Exemple");
    }
    const std::vector<L> attendu = {
        {"Aller à exemple.fr", "", "https://exemple.fr", "globe"},
        {"Exemple", "https://exemple.fr/", "https://exemple.fr/", "star"},  // a site is never dropped
        {"Exemple", "https://exemple.fr/page/", "https://exemple.fr/page/", "clock"},
        {"Exemple", "http://exemple.fr/", "http://exemple.fr/", "clock"},
    };
    EXPECT_EQ(pour("exemple.fr"), attendu);
}

}  // namespace
}  // namespace sorvenia
