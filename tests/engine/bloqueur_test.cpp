/*
 * Checks the text side of the blocker on its own, with no web engine: a host list is read into
 * ASCII host names, the names become JSON rules built around a URL filter, and long lists are cut
 * into named batches. The tests call Bloqueur statically on literal input, so they share no state
 * and can run in any order. The JSON is parsed back and the filter is run as a regular expression,
 * which checks what the text means as well as how it is spelled.
 */
#include "engine/logique/bloqueur.hpp"

#include <optional>
#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace sorvenia {
namespace {

TEST(Bloqueur, HotesIgnoreCommentairesEtBlancs) {
    const std::string texte = "# liste\n\nads.example\n   # commentaire\n\t pub.example  \n  \n"
                              "trackers.example\t\n#fin";
    EXPECT_EQ(Bloqueur::hotes(texte),
              (std::vector<std::string>{"ads.example", "pub.example", "trackers.example"}));
    EXPECT_TRUE(Bloqueur::hotes("").empty());
    EXPECT_TRUE(Bloqueur::hotes("\n\n# rien\n").empty());
}

// What the engine gets from a line: the ASCII host it can compile, or nothing.
TEST(Bloqueur, NomHoteAsciiOuRien) {
    const std::pair<const char*, std::optional<std::string>> cas[] = {
        {"ads.example", "ads.example"},
        {"Ads.EXAMPLE.", "ads.example"},
        {"a_b-c.t3st", "a_b-c.t3st"},
        {"p\xc3\xbc" "bs.example", "xn--pbs-hoa.example"},
        {"\xe5\xb9\xbf\xe5\x91\x8a.\xe4\xb8\xad\xe5\x9b\xbd", "xn--4rr70v.xn--fiqs8s"},
        {"||ads.example^", std::nullopt},
        {"ads.example/path", std::nullopt},
        {"0.0.0.0 ads.example", std::nullopt},
        {"ads..example", std::nullopt},
        {".ads.example", std::nullopt},
        {"\xe2\x82\xac \xe2\x82\xac", std::nullopt},
        {"\xff\xfe", std::nullopt},
        {"\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8\xf8", std::nullopt},
        {"pub\xc3\xbc\xf8.example", std::nullopt},
        {"*.ads.example", std::nullopt},
    };
    for (const auto& [ligne, attendu] : cas) EXPECT_EQ(Bloqueur::nomHote(ligne), attendu) << ligne;
    // A DNS label holds at most 63 characters, so 63 passes and 64 is refused.
    EXPECT_FALSE(Bloqueur::nomHote(std::string(64, 'a') + ".example"));
    EXPECT_TRUE(Bloqueur::nomHote(std::string(63, 'a') + ".example"));
}

// One bad line costs that line only: the hosts around it stay, in order.
TEST(Bloqueur, UneLigneInvalideNeCouteQueElleMeme) {
    EXPECT_EQ(Bloqueur::hotes("p\xc3\xbc" "b.example\n<html>junk</html>\nbon.example\n"),
              (std::vector<std::string>{"xn--pb-xka.example", "bon.example"}));
}

TEST(Bloqueur, ReglesAuFormatDuMoteur) {
    const auto regles = nlohmann::json::parse(Bloqueur::regles({"ads.example", "a-b.test"}));
    ASSERT_EQ(regles.size(), 2u);
    // The raw string is JSON text, where a doubled backslash stands for one, so the filter holds
    // an escaped, literal dot.
    EXPECT_EQ(regles[0], nlohmann::json::parse(
                             R"({"trigger":{"url-filter":"^https?://([^/]*\\.)?ads\\.example[:/]"},"action":{"type":"block"}})"));
    EXPECT_EQ(regles[1]["trigger"]["url-filter"], "^https?://([^/]*\\.)?a-b\\.test[:/]");
    EXPECT_EQ(Bloqueur::regles({}), "[]");
    // Whatever a line holds, the text stays valid JSON and keeps it exactly.
    const std::string bizarre = "a\"b\\c\x01\xc3\xa9";
    // Quotes, backslashes and control bytes need JSON escaping on top of the regex escaping; the
    // parsed value must equal the filter exactly.
    const auto un = nlohmann::json::parse(Bloqueur::regles({bizarre}));
    EXPECT_EQ(un[0]["trigger"]["url-filter"], Bloqueur::filtre(bizarre));
    EXPECT_EQ(Bloqueur::echapper("a.b*c+d?e(f)[g]{h}^$|\\/"), "a\\.b\\*c\\+d\\?e\\(f\\)\\[g\\]\\{h\\}\\^\\$\\|\\\\\\/");
}

TEST(Bloqueur, LotsEtIdentifiants) {
    // Indexes start at 0 but the suffix counts from 1, and the first list carries none.
    EXPECT_EQ(Bloqueur::identifiantListe(0), "sorvenia-pubs");
    EXPECT_EQ(Bloqueur::identifiantListe(1), "sorvenia-pubs-2");
    const std::vector<std::string> cinq{"a", "b", "c", "d", "e"};
    const auto l = Bloqueur::lots(cinq, 2);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(l[2], (std::vector<std::string>{"e"}));
    EXPECT_EQ(Bloqueur::lots(cinq, 5).size(), 1u);
    // No hosts still makes one batch, an empty one, not zero batches.
    EXPECT_EQ(Bloqueur::lots({}, 5), (std::vector<std::vector<std::string>>{{}}));
}

// The filter read as an ordinary regular expression: which addresses it catches.
TEST(Bloqueur, FiltreBloqueHoteEtSousDomainesSeulement) {
    const std::regex filtre(Bloqueur::filtre("ads.example"), std::regex::ECMAScript);
    // The optional prefix must end in a dot, which rules out badads, and cannot cross a slash,
    // which rules out the query string. The host must be followed by a colon or slash, which rules
    // out ads.example.org.
    const std::pair<const char*, bool> cas[] = {
        {"http://ads.example/", true},
        {"https://ads.example/x.js?y=1", true},
        {"http://ads.example:8080/", true},
        {"https://cdn.ads.example/", true},
        {"https://a.b.ads.example:443/p", true},
        {"https://badads.example/", false},
        {"https://ads.example.org/", false},
        {"https://adsxexample/", false},
        {"https://other.test/?u=ads.example/", false},
        {"ftp://ads.example/", false},
    };
    for (const auto& [adresse, bloque] : cas) {
        EXPECT_EQ(std::regex_search(adresse, filtre), bloque) << adresse;
    }
}

}  // namespace
}  // namespace sorvenia
