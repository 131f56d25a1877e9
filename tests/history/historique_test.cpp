#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "history/historique.hpp"
#include "settings/json_sur.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using test::DossierTemp;
using Entree = Historique::Entree;

class HistoriqueTest : public test::AvecDossierTemp {
protected:
    HistoriqueTest() { relire(); }

    Historique& h() { return *historique_; }
    // A new store on the same file: what was in memory is read again from the file.
    void relire() { historique_.emplace(fichier(), [this] { return ++maintenant_; }); }

    fs::path fichier() const { return dossier() / "historique.jsonl"; }
    std::string contenu() const { return DossierTemp::lire(fichier()); }
    std::vector<std::string> lignes() const {
        std::vector<std::string> resultat;
        const std::string texte = contenu();
        std::size_t debut = 0;
        for (std::size_t fin; (fin = texte.find('\n', debut)) != std::string::npos; debut = fin + 1) {
            resultat.push_back(texte.substr(debut, fin - debut));
        }
        return resultat;
    }
    // Everything, oldest first.
    std::vector<Entree> tout() {
        auto liste = h().chercher("", SIZE_MAX);
        return {liste.rbegin(), liste.rend()};
    }
    // A history file written directly, then read afresh.
    void fichierDe(const std::vector<Entree>& entrees) {
        std::string texte;
        for (const auto& e : entrees) texte += versTexte(json{{"t", e.t}, {"u", e.u}, {"ti", e.ti}}) + "\n";
        DossierTemp::ecrire(fichier(), texte);
        relire();
    }

    std::int64_t maintenant_ = 1'700'000'000'000;
    std::optional<Historique> historique_;
};

TEST_F(HistoriqueTest, RecordsHttpVisitsAsOneLineEach) {
    h().ajouter("https://a.fr/", "Page A");
    h().ajouter("http://b.fr/x", "");
    for (const char* ignore : {"sorvenia://accueil/index.html", "file:///tmp/x.html", "about:blank",
                               "HTTPS://c.fr/", "Http://c.fr/", "", "httpx://c.fr"}) {
        h().ajouter(ignore, "non");
    }
    const auto l = lignes();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(json::parse(l[0]), json::parse(R"({"t":1700000000001,"u":"https://a.fr/","ti":"Page A"})"));
    EXPECT_EQ(json::parse(l[1]), json::parse(R"({"t":1700000000002,"u":"http://b.fr/x","ti":""})"));
    EXPECT_EQ(contenu().back(), '\n');
}

TEST_F(HistoriqueTest, UserNamesAndPasswordsNeverReachTheFile) {
    h().ajouter("http://alice:secret@a.fr:8080/p?q=1#f", "Page");
    h().ajouter("https://bob:pw@b.fr/", "https://bob:pw@b.fr/");  // untitled: the address
    h().ajouter("https://b.fr/", "");  // the same address once cleaned: a repeat
    EXPECT_EQ(tout(), (std::vector<Entree>{{1700000000001, "http://a.fr:8080/p?q=1#f", "Page"},
                                           {1700000000002, "https://b.fr/", "https://b.fr/"}}));
    EXPECT_EQ(contenu().find("secret"), std::string::npos);
    EXPECT_EQ(contenu().find("pw"), std::string::npos);
}

TEST_F(HistoriqueTest, RepeatOfTheLastAddressIsSkipped) {
    h().ajouter("https://a.fr/", "Premier");
    h().ajouter("https://a.fr/", "Second");
    EXPECT_EQ(tout(), (std::vector<Entree>{{1700000000001, "https://a.fr/", "Premier"}}));
    h().ajouter("https://b.fr/", "B");
    h().ajouter("https://a.fr/", "A");
    EXPECT_EQ(tout().size(), 3u);
    EXPECT_EQ(lignes().size(), 3u);
}

TEST_F(HistoriqueTest, AppendsWithoutRewritingAndRepairsATornLastLine) {
    DossierTemp::ecrire(fichier(), "pas du json\n{\"t\":1,\"u\":\"https://x.fr/\",\"ti\":\"X\"}\n{\"t\":2,\"u\":");
    relire();
    h().ajouter("https://a.fr/", "A");
    const auto l = lignes();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], "pas du json");  // untouched: no rewrite
    EXPECT_EQ(l[2], "{\"t\":2,\"u\":");
    EXPECT_EQ(json::parse(l[3])["u"], "https://a.fr/");
    relire();
    EXPECT_EQ(tout().size(), 2u);
}

TEST_F(HistoriqueTest, BrokenLinesAreSkippedAndDroppedOnlyAtTheNextRewrite) {
    const std::string bon1 = R"({"t":1,"u":"https://a.fr/","ti":"A"})";
    const std::string bon2 = R"({"ti":"B","u":"https://b.fr/","t":2})";
    DossierTemp::ecrire(fichier(), bon1 + "\n\n" + "pas du json\n" + R"({"t":3,"u":"https://c.fr/"})" +
                                       "\n" + R"({"t":"4","u":"https://d.fr/","ti":""})" + "\n" +
                                       R"({"t":5.5,"u":"https://d.fr/","ti":""})" + "\n" +
                                       R"([1,2])" + "\n" + R"({"t":7,"u":"","ti":"Vide"})" + "\n" +
                                       "{\"t\":6,\"u\":\"https://e.fr/\",\"ti\":\"\xff\"}\n" +
                                       bon2 + "\n");
    relire();
    EXPECT_EQ(tout(), (std::vector<Entree>{{1, "https://a.fr/", "A"}, {2, "https://b.fr/", "B"}}));
    const std::string avant = contenu();
    h().oublier(99, "https://a.fr/");  // matches nothing: file left alone
    EXPECT_EQ(contenu(), avant);
    h().oublier(1, "https://a.fr/");
    ASSERT_EQ(lignes().size(), 1u);
    EXPECT_EQ(json::parse(lignes()[0]), json::parse(bon2));
}

TEST_F(HistoriqueTest, ForgetRemovesEveryMatchingVisitAndRewritesAtomically) {
    fichierDe({{5, "https://a.fr/", "A"}, {6, "https://b.fr/", "B"}, {5, "https://a.fr/", "A2"},
               {5, "https://c.fr/", "C"}});
    h().oublier(5, "https://a.fr/");
    EXPECT_EQ(tout(), (std::vector<Entree>{{6, "https://b.fr/", "B"}, {5, "https://c.fr/", "C"}}));
    EXPECT_EQ(lignes().size(), 2u);
    EXPECT_FALSE(fs::exists(dossier() / "historique.jsonl.tmp"));

    h().oublier(6, "https://b.fr/");
    h().oublier(5, "https://c.fr/");
    EXPECT_EQ(contenu(), "\n");  // an empty history is a single line feed
    relire();
    EXPECT_TRUE(tout().empty());
}

// Clearing a recent period: the visits made before it stay, in order, in the file.
TEST_F(HistoriqueTest, ForgetSinceRemovesTheVisitsFromThatTimeOn) {
    fichierDe({{100, "https://a.fr/", "A"}, {199, "https://b.fr/", "B"}, {200, "https://c.fr/", "C"},
               {150, "https://d.fr/", "D"}, {300, "https://a.fr/", "A2"}});
    h().oublierDepuis(200);
    const std::vector<Entree> restent{{100, "https://a.fr/", "A"}, {199, "https://b.fr/", "B"}, {150, "https://d.fr/", "D"}};
    EXPECT_EQ(tout(), restent);
    EXPECT_EQ(h().hotes().size(), 3u);  // c.fr went with its only visit
    EXPECT_FALSE(fs::exists(dossier() / "historique.jsonl.tmp"));
    relire();
    EXPECT_EQ(tout(), restent);
    EXPECT_EQ(lignes().size(), 3u);

    // Nothing that recent: the file is left as it is.
    DossierTemp::ecrire(fichier(), contenu() + "pas du json\n");
    relire();
    h().oublierDepuis(1000);
    EXPECT_EQ(lignes().size(), 4u);
    h().oublierDepuis(0);
    EXPECT_TRUE(tout().empty());
    EXPECT_EQ(contenu(), "\n");
}

TEST_F(HistoriqueTest, ClearDeletesTheFileAndTheNextVisitCreatesIt) {
    h().ajouter("https://a.fr/", "A");
    h().effacer();
    EXPECT_FALSE(fs::exists(fichier()));
    EXPECT_TRUE(tout().empty());
    h().effacer();  // nothing to delete: quiet
    h().ajouter("https://a.fr/", "A");
    EXPECT_EQ(lignes().size(), 1u);
    EXPECT_EQ(tout().size(), 1u);
}

TEST_F(HistoriqueTest, TrimsToTheNewestTenThousand) {
    std::vector<Entree> entrees;
    for (int i = 0; i < 20000; ++i) entrees.push_back({i, "https://s" + std::to_string(i) + ".fr/", ""});
    fichierDe(entrees);
    h().ajouter("https://nouvelle.fr/", "N");
    const auto liste = tout();
    ASSERT_EQ(liste.size(), 10000u);
    EXPECT_EQ(liste.front().u, "https://s10001.fr/");
    EXPECT_EQ(liste.back().u, "https://nouvelle.fr/");
    EXPECT_EQ(lignes().size(), 10000u);
    EXPECT_EQ(json::parse(lignes().back())["u"], "https://nouvelle.fr/");
    h().ajouter("https://suivante.fr/", "");
    EXPECT_EQ(lignes().size(), 10001u);
}

TEST_F(HistoriqueTest, TitlesAreCutAtThreeHundredVisibleCharacters) {
    const std::string e = "e\u0301";                 // e + combining acute: one character
    const std::string drapeau = "\U0001F1EB\U0001F1F7";  // regional indicators FR: one character
    const std::string famille = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // ZWJ sequence
    struct Cas {
        std::string titre, attendu;
    };
    std::string a299(299, 'a');
    const Cas cas[] = {
        {std::string(301, 'x'), std::string(300, 'x')},
        {std::string(300, 'x'), std::string(300, 'x')},
        {a299 + e + "z", a299 + e},
        {a299 + drapeau + drapeau, a299 + drapeau},
        {a299 + famille + "!", a299 + famille},
        {[&] { std::string s; for (int i = 0; i < 301; ++i) s += "é"; return s; }(),
         [&] { std::string s; for (int i = 0; i < 300; ++i) s += "é"; return s; }()},
    };
    int n = 0;
    for (const auto& c : cas) {
        const std::string u = "https://t" + std::to_string(n++) + ".fr/";
        h().ajouter(u, c.titre);
        EXPECT_EQ(tout().back().ti, c.attendu) << n;
    }
}

TEST_F(HistoriqueTest, InvalidUtf8TitleIsStoredAsValidJson) {
    h().ajouter("https://a.fr/", std::string("Titre \xff\xfe cass\xc3", 14));
    h().ajouter("https://b.fr/\xff", "B");
    const auto l = lignes();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NO_THROW(json::parse(l[0]));
    EXPECT_NO_THROW(json::parse(l[1]));
    // Memory holds what the file holds, so the page can name the visit to forget.
    const auto enMemoire = tout();
    relire();
    ASSERT_EQ(tout(), enMemoire);
    EXPECT_EQ(enMemoire[0].ti, "Titre \xEF\xBF\xBD\xEF\xBF\xBD cass\xEF\xBF\xBD");
    EXPECT_NO_THROW(h().chercherJson("").dump());
    h().oublier(enMemoire[1].t, enMemoire[1].u);
    EXPECT_EQ(lignes().size(), 1u);
}

TEST_F(HistoriqueTest, SearchMatchesEveryWordNewestFirst) {
    std::vector<Entree> entrees;
    for (int i = 0; i < 1000; ++i) entrees.push_back({i, "https://s" + std::to_string(i) + ".fr/", "T"});
    fichierDe(entrees);
    const auto tous = h().chercher("");
    ASSERT_EQ(tous.size(), 600u);
    EXPECT_EQ(tous.front().t, 999);
    EXPECT_EQ(tous.back().t, 400);
    EXPECT_EQ(h().chercher("   ", 3).size(), 3u);
    EXPECT_TRUE(h().chercher("", 0).empty());

    fichierDe({{1, "https://cuisine.fr/tarte", "Recette de Tarte"},
               {2, "https://cuisine.fr/gateau", "Gâteau ÉTÉ"},
               {3, "https://tarte.org/", "Accueil"},
               {4, "https://cuisine.fr/tarte", "Recette de Tarte"},
               {5, "https://autre.fr/", "Cuisine\tTarte"}});
    auto temps = [](const std::vector<Entree>& l) {
        std::vector<std::int64_t> t;
        for (const auto& e : l) t.push_back(e.t);
        return t;
    };
    EXPECT_EQ(temps(h().chercher("TARTE  cuisine")), (std::vector<std::int64_t>{5, 4, 1}));
    EXPECT_EQ(temps(h().chercher("recette tarte.org")), (std::vector<std::int64_t>{}));
    EXPECT_EQ(temps(h().chercher("gâteau été")), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(temps(h().chercher("de cuisine.fr/t")), (std::vector<std::int64_t>{4, 1}));

    const json j = h().chercherJson("gâteau");
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0], json::parse(R"({"t":2,"u":"https://cuisine.fr/gateau","ti":"Gâteau ÉTÉ"})"));
    EXPECT_TRUE(j[0]["t"].is_number_integer());
}

TEST_F(HistoriqueTest, SuggestionsRankHostPrefixThenFrequencyThenRecency) {
    std::vector<Entree> entrees;
    std::int64_t t = 1'700'000'000'000;
    // Visited often, matching "ex" only in its path: no bonus.
    for (int i = 0; i < 60; ++i) entrees.push_back({t++, "https://souvent.fr/ex", "x"}), entrees.push_back({t++, "https://sep.fr/", ""});
    for (int i = 0; i < 50; ++i) entrees.push_back({t++, "https://cinquante.fr/ex", "x"}), entrees.push_back({t++, "https://sep.fr/", ""});
    entrees.push_back({t++, "https://www.exemple.fr/", "Ancien"});
    entrees.push_back({t++, "https://sep.fr/", ""});
    entrees.push_back({t++, "https://www.exemple.fr/", "Récent"});
    entrees.push_back({t++, "https://autre.fr/www.ex", "ex"});
    fichierDe(entrees);

    const auto s = h().suggerer("  EX ", 10);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].u, "https://www.exemple.fr/");
    EXPECT_EQ(s[0].ti, "Récent");  // the newest matching visit stands for its address
    EXPECT_EQ(s[1].u, "https://cinquante.fr/ex");  // 60 and 50 visits weigh the same; newer wins
    EXPECT_EQ(s[2].u, "https://souvent.fr/ex");
    EXPECT_EQ(s[3].u, "https://autre.fr/www.ex");

    EXPECT_EQ(h().suggerer("ex", 2).size(), 2u);
    EXPECT_TRUE(h().suggerer("ex", 0).empty());
    EXPECT_TRUE(h().suggerer("   ", 5).empty());
    EXPECT_TRUE(h().suggerer("", 5).empty());
    // Only matching visits count: "Ancien" matches, "Récent" does not.
    const auto ancien = h().suggerer("ex ancien", 5);
    ASSERT_EQ(ancien.size(), 1u);
    EXPECT_EQ(ancien[0].ti, "Ancien");
}

TEST_F(HistoriqueTest, HostBonusComparesTheHostWithoutWww) {
    fichierDe({{1, "https://Exemple.fr/", "a"},       // capital host: no bonus for "ex"
               {2, "https://wwwww.exem.fr/", "a"},    // "wwwww.exem.fr" → "wwexem.fr"
               {3, "https://www.exa.www.fr/", "a"},   // "exa.fr": bonus
               {4, "exnohost", "a"},                  // no host: the whole address stands in
               {5, "https://other.fr/ex", "a"}});
    const auto s = h().suggerer("ex", 10);
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].u, "exnohost");
    EXPECT_EQ(s[1].u, "https://www.exa.www.fr/");
    EXPECT_EQ(s[2].u, "https://other.fr/ex");
    EXPECT_EQ(s[3].u, "https://wwwww.exem.fr/");
    EXPECT_EQ(s[4].u, "https://Exemple.fr/");
}

TEST_F(HistoriqueTest, MissingOrUnreadableFileIsAnEmptyHistory) {
    EXPECT_TRUE(tout().empty());
    EXPECT_TRUE(h().suggerer("a", 5).empty());
    fs::create_directory(fichier());  // not a file
    relire();
    EXPECT_TRUE(tout().empty());
    h().ajouter("https://a.fr/", "A");  // cannot be written: kept in memory
    EXPECT_EQ(tout().size(), 1u);
}

TEST_F(HistoriqueTest, UsesTheFileItIsGiven) {
    EXPECT_EQ(h().fichier(), fichier());
    DossierTemp autre;
    Historique ailleurs(autre / "h.jsonl");
    ailleurs.ajouter("https://a.fr/", "A");
    EXPECT_EQ(DossierTemp::lire(autre / "h.jsonl").size() > 0, true);
    EXPECT_FALSE(fs::exists(fichier()));
    EXPECT_TRUE(tout().empty());
}

}  // namespace
}  // namespace sorvenia
