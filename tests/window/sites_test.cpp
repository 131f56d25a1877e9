// Home-site keys and the flat list of sites.

#include "window/logique/sites.hpp"

#include <gtest/gtest.h>

namespace sorvenia::test {
namespace {

using nlohmann::json;

// A key serves to compare addresses: two spellings of one address should give the same text, while
// another scheme stays a different key.
TEST(Sites, CleDUneAdresse) {
    const struct { const char* adresse; const char* attendu; } cas[] = {
        {"https://Exemple.FR/", "https://exemple.fr"},
        {"  https://exemple.fr//  ", "https://exemple.fr"},
        {"http://exemple.fr", "http://exemple.fr"},  // the scheme stays
        {"/chemin/", "chemin"},
        {" / ", ""},
        {"https://Été.fr/É", "https://Été.fr/É"},  // only ASCII letters fold
        {"", ""},
    };
    for (const auto& c : cas) EXPECT_EQ(cle(c.adresse), c.attendu) << c.adresse;
    EXPECT_EQ(cleElement(json{{"url", "https://A.fr/"}}), "https://a.fr");
    // An address that is not text, or an element that is not an object, gives the empty key
    // instead of throwing.
    EXPECT_EQ(cleElement(json{{"url", 3}}), "");
    EXPECT_EQ(cleElement(json(7)), "");
}

TEST(Sites, AplatitLesDossiersDUnNiveau) {
    const auto liste = json::parse(R"([
        {"type":"site","nom":"A","url":"a"},
        42,
        {"type":"dossier","nom":"D","elements":[{"type":"site","url":"b"}, "x",
            {"type":"dossier","elements":[{"url":"profond"}]}]},
        {"type":"dossier"},
        {"type":"dossier","elements":{"url":"pas un tableau"}},
        {"type":"autre","url":"c"}
    ])");
    const auto plat = sites(liste);
    // Kept: a, b, the inner folder and c. The number, the text and both folders without an array
    // of elements add nothing.
    ASSERT_EQ(plat.size(), 4u);
    EXPECT_EQ(plat[0]["url"], "a");
    EXPECT_EQ(plat[1]["url"], "b");
    EXPECT_EQ(plat[2]["type"], "dossier");  // a folder inside a folder is kept as an element
    EXPECT_EQ(plat[3]["url"], "c");
    EXPECT_TRUE(sites(json::object()).empty());
}

}  // namespace
}  // namespace sorvenia::test
