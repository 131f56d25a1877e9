// Inline completion of hosts in the address field: what a text completes to, what a run of
// edits shows, and the hosts the history counts.

#include <gtest/gtest.h>

#include "history/completion.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {

using Hote = Historique::Hote;

// Best first, as `Historique::hotes` gives them.
const std::vector<Hote> kHotes{
    {"github.com", "https://github.com/", 40, 9},
    {"www.gitlab.com", "https://www.gitlab.com/", 12, 8},
    {"127.0.0.1:8000", "http://127.0.0.1:8000/", 5, 7},
    {"gist.github.com", "https://gist.github.com/", 3, 6},
    {"giteau.fr", "https://giteau.fr/", 2, 5},  // not often enough
};

TEST(Completion, CeQuUnTexteComplete) {
    struct Cas {
        const char* saisi;
        std::optional<Completion> attendu;
    };
    const Cas cas[] = {
        {"g", Completion{"github.com/", 1, "https://github.com/"}},
        {"git", Completion{"github.com/", 3, "https://github.com/"}},
        {"GIT", Completion{"GIThub.com/", 3, "https://github.com/"}},  // the typed letters kept
        {"gitl", Completion{"gitlab.com/", 4, "https://www.gitlab.com/"}},  // without its "www."
        {"www.gitl", Completion{"www.gitlab.com/", 8, "https://www.gitlab.com/"}},
        {"gis", Completion{"gist.github.com/", 3, "https://gist.github.com/"}},
        {"1", Completion{"127.0.0.1:8000/", 1, "http://127.0.0.1:8000/"}},
        {"127.0.0.1:", Completion{"127.0.0.1:8000/", 10, "http://127.0.0.1:8000/"}},
        {"https://gith", Completion{"https://github.com/", 12, "https://github.com/"}},
        {"http://1", Completion{"http://127.0.0.1:8000/", 8, "http://127.0.0.1:8000/"}},
        {"http://gith", std::nullopt},  // last seen on https
        {"gite", std::nullopt},         // visited twice only
        {"github.com", std::nullopt},   // nothing to add but the slash
        {"github.com/", std::nullopt},
        {"github.com/a", std::nullopt},  // a path: not a host
        {"git hub", std::nullopt},
        {"git\t", std::nullopt},
        {"", std::nullopt},
        {"https://", std::nullopt},
        {"ithub", std::nullopt},  // a host's start only
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.saisi);
        EXPECT_EQ(completer(c.saisi, kHotes), c.attendu);
    }
}

// Runs of edits as the field reports them, each text the whole field after one edit; "!"
// refuses the completion shown (Backspace or Delete), "~" takes it back without a refusal, "-"
// ends the editing. What the field
// shows after each step: the completed text with its typed part in brackets, or the text.
TEST(Completion, SuitesDeSaisies) {
    struct Cas {
        const char* quoi;
        std::vector<std::string> pas;
        std::vector<std::string> montre;
    };
    const Cas cas[] = {
        {"typing completes at each key", {"g", "gi", "git"}, {"[g]ithub.com/", "[gi]thub.com/", "[git]hub.com/"}},
        {"a key past the completion leaves the text", {"g", "gx"}, {"[g]ithub.com/", "gx"}},
        {"a key that leads to another host", {"gi", "gis"}, {"[gi]thub.com/", "[gis]t.github.com/"}},
        {"deleting never completes", {"gith", "git"}, {"[gith]ub.com/", "git"}},
        {"refused: the typed text comes back", {"git", "!"}, {"[git]hub.com/", "git"}},
        {"refused: the next keys leading to it do not bring it back",
         {"git", "!", "gith", "githu"}, {"[git]hub.com/", "git", "gith", "githu"}},
        {"refused: typing beyond it completes again",
         {"git", "!", "gitl"}, {"[git]hub.com/", "git", "[gitl]ab.com/"}},
        {"refused: emptied, then typed again", {"g", "!", "", "g"}, {"[g]ithub.com/", "g", "", "[g]ithub.com/"}},
        {"refused: a new editing forgets it", {"g", "!", "-", "g"}, {"[g]ithub.com/", "g", "", "[g]ithub.com/"}},
        {"nothing to refuse", {"gx", "!"}, {"gx", "gx"}},
        {"taken back: the typed text comes back, the next key completes again",
         {"gi", "~", "git"}, {"[gi]thub.com/", "gi", "[git]hub.com/"}},
        {"nothing to take back", {"gx", "~"}, {"gx", "gx"}},
        {"a paste at the end completes", {"", "gis"}, {"", "[gis]t.github.com/"}},
        {"an edit that does not extend the text", {"gx", "ag"}, {"gx", "ag"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        CompletionEnLigne completion;
        std::string champ;
        ASSERT_EQ(c.pas.size(), c.montre.size());
        for (std::size_t i = 0; i < c.pas.size(); ++i) {
            const std::string& pas = c.pas[i];
            if (pas == "!") {
                if (auto tape = completion.refuser()) champ = *tape;
            } else if (pas == "~") {
                if (auto tape = completion.retirer()) champ = *tape;
            } else if (pas == "-") {
                completion.oublier();
                champ.clear();
            } else {
                champ = pas;
                if (auto fait = completion.saisie(pas, kHotes)) {
                    EXPECT_EQ(completion.courante(), fait);
                    champ = "[" + fait->texte.substr(0, fait->tape) + "]" + fait->texte.substr(fait->tape);
                }
            }
            EXPECT_EQ(champ, c.montre[i]) << "step " << i << " (" << pas << ")";
        }
    }
}

TEST(Completion, LesHotesDeLHistorique) {
    test::DossierTemp dossier;
    std::int64_t t = 1'700'000'000'000;
    Historique h(dossier / "historique.jsonl", [&t] { return ++t; });
    for (const char* u : {"https://a.test/1", "http://a.test/2", "https://b.test:8443/x", "https://A.test/3",
                          "https://b.test:8443/y", "https://c.test/", "https://b.test:8443/z"}) {
        h.ajouter(u, "");
    }
    // Most visited first, then the latest; the port is part of the host; the root is the
    // latest visit's.
    const std::vector<Hote> attendus{{"b.test:8443", "https://b.test:8443/", 3, t},
                                     {"a.test", "https://a.test/", 3, t - 3},
                                     {"c.test", "https://c.test/", 1, t - 1}};
    EXPECT_EQ(h.hotes(), attendus);

    // Made again after each change.
    h.ajouter("https://c.test/2", "");
    h.ajouter("https://c.test/3", "");
    h.ajouter("https://c.test/4", "");
    EXPECT_EQ(h.hotes().front().nom, "c.test");
    h.oublier("https://c.test/4");
    h.oublier("https://c.test/3");
    EXPECT_EQ(h.hotes().back(), (Hote{"c.test", "https://c.test/", 2, t - 2}));
    h.effacer();
    EXPECT_TRUE(h.hotes().empty());
}

}  // namespace
}  // namespace sorvenia
