// The star: adding and removing a page among the home sites, and what the star shows.

#include "window/logique/favoris.hpp"

#include <gtest/gtest.h>

namespace sorvenia::test {
namespace {

using nlohmann::json;

TEST(Favoris, Basculer) {
    const struct {
        const char* avant;
        const char* url;
        const char* titre;
        const char* apres;
        bool retire;
    } cas[] = {
        // Appended at the top level.
        {R"([])", "https://a.fr/", "  A  ", R"([{"type":"site","nom":"A","url":"https://a.fr/"}])", false},
        // Every occurrence goes at once, in other letter case and without the "/".
        {R"([{"type":"site","url":"https://A.fr"},{"type":"dossier","nom":"D","elements":[{"url":"https://a.fr/"},{"url":"b"},{"url":"c"}]}])",
         "https://a.fr/", "A", R"([{"type":"dossier","nom":"D","elements":[{"url":"b"},{"url":"c"}]}])", true},
        // A folder left with one site gives way to it; an empty one goes.
        {R"([{"type":"dossier","elements":[{"url":"https://a.fr"},{"url":"b"}]},{"type":"dossier","elements":[{"url":"https://a.fr"}]}])",
         "https://a.fr", "A", R"([{"url":"b"}])", true},
        // Any toggle dissolves folders of fewer than two, even untouched ones.
        {R"([{"type":"dossier","elements":[{"url":"x"}]},{"type":"dossier","elements":[]}])", "https://a.fr", "A",
         R"([{"url":"x"},{"type":"site","nom":"A","url":"https://a.fr"}])", false},
        // Another scheme is another site; what is not understood stays in place.
        {R"([{"type":"site","url":"http://a.fr"},42,"x",{"type":"dossier"}])", "https://a.fr", "A",
         R"([{"type":"site","url":"http://a.fr"},42,"x",{"type":"dossier"},{"type":"site","nom":"A","url":"https://a.fr"}])",
         false},
        // A folder without an array of elements counts as a site.
        {R"([{"type":"dossier","url":"https://a.fr","elements":"non"}])", "https://a.fr", "A", R"([])", true},
        {R"({"pas":"une liste"})", "https://a.fr", "A", R"([{"type":"site","nom":"A","url":"https://a.fr"}])", false},
    };
    for (const auto& c : cas) {
        const auto b = basculer(json::parse(c.avant), c.url, c.titre);
        EXPECT_EQ(b.liste, json::parse(c.apres)) << c.avant;
        EXPECT_EQ(b.retire, c.retire) << c.avant;
    }
}

TEST(Favoris, NomDuSite) {
    const struct {
        const char* titre;
        const char* url;
        const char* nom;
    } cas[] = {
        {"Le Monde", "https://www.lemonde.fr/", "Le Monde"},
        {"Vingt-huit caractères pile!!", "https://www.a.fr/", "Vingt-huit caractères pile!!"},
        {"Vingt-neuf caractères pile!!!", "https://www.a.fr/", "a.fr"},
        {"   ", "https://www.sub.www.b.fr/x", "sub.b.fr"},
        {"", "file:///home/moi/page.html", "file:///home/moi/page.html"},
        {"", "pas une adresse www.x", "pas une adresse x"},
        {"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", "https://c.fr", "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"},
    };
    for (const auto& c : cas) EXPECT_EQ(nomSite(c.titre, c.url), c.nom) << c.titre;
}

TEST(Favoris, Etoile) {
    const json liste = json::parse(
        R"([{"type":"site","url":"https://a.fr/"},{"type":"dossier","elements":[{"url":"https://b.fr"}]},{"url":5}])");
    const struct {
        const char* url;
        Etoile attendu;
    } cas[] = {
        {"https://A.FR", {true, true}},
        {"HTTPS://a.fr/", {false, false}},  // the star shows on addresses that begin with "http"
        {"http://a.fr/", {true, false}},
        {"https://b.fr/", {true, true}},
        {"https://c.fr/", {true, false}},
        {"sorvenia://accueil/index.html", {false, false}},
        {"", {false, false}},
        {"file:///a", {false, false}},
    };
    for (const auto& c : cas) EXPECT_EQ(etoile(liste, c.url), c.attendu) << c.url;
}

TEST(Favoris, ListeAcceptable) {
    json profonde = json::array();
    for (int i = 0; i < 200000; ++i) {
        json autour = json::array();
        autour.push_back(std::move(profonde));
        profonde = std::move(autour);
    }
    json seize = json::array();
    for (int i = 1; i < 16; ++i) {
        json autour = json::array();
        autour.push_back(std::move(seize));
        seize = std::move(autour);
    }
    json dixSept = json::array();
    dixSept.push_back(seize);
    const json grande = json::array({std::string(1024 * 1024, 'x')});
    EXPECT_TRUE(listeAcceptable(json::parse(R"([{"type":"dossier","elements":[{"url":"a","x":{"y":[1]}}]},3])")));
    EXPECT_TRUE(listeAcceptable(seize));
    EXPECT_FALSE(listeAcceptable(dixSept));
    EXPECT_FALSE(listeAcceptable(profonde));
    EXPECT_FALSE(listeAcceptable(grande));
    EXPECT_FALSE(listeAcceptable(json::object()));
    EXPECT_FALSE(listeAcceptable("[]"));
}

}  // namespace
}  // namespace sorvenia::test
