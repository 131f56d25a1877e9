// The history page's pages of visits: where each one starts whatever happened since the last,
// the runs it shows as one row, and forgetting a whole site.

#include "history/page_historique.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "settings/json_sur.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using test::DossierTemp;
using Entree = Historique::Entree;

class PageHistoriqueTest : public test::AvecDossierTemp {
protected:
    PageHistoriqueTest() { relire(); }

    Historique& h() { return *historique_; }
    void relire() { historique_.emplace(fichier(), [this] { return ++maintenant_; }); }
    fs::path fichier() const { return dossier() / "historique.jsonl"; }
    void fichierDe(const std::vector<Entree>& entrees) {
        std::string texte;
        for (const auto& e : entrees) texte += versTexte(json{{"t", e.t}, {"u", e.u}, {"ti", e.ti}}) + "\n";
        DossierTemp::ecrire(fichier(), texte);
        relire();
    }
    // Visits "https://s<i>.fr/" titled "<i>", times 1 to n.
    void numerotees(int n) {
        std::vector<Entree> e;
        for (int i = 1; i <= n; ++i) e.push_back({i, "https://s" + std::to_string(i) + ".fr/", std::to_string(i)});
        fichierDe(e);
    }
    // The titles of the pages asked one after the other, `entre` run between two of them.
    std::vector<std::vector<std::string>> feuilleter(const std::string& q, std::size_t nombre,
                                                     const std::function<void(int)>& entre = {}) {
        std::vector<std::vector<std::string>> pages;
        std::optional<std::uint64_t> avant;
        for (int tour = 0; tour < 100; ++tour) {
            const auto p = h().page(q, avant, nombre);
            std::vector<std::string> titres;
            for (const auto& e : p.entrees) titres.push_back(e.ti);
            pages.push_back(titres);
            if (!p.suite) break;
            avant = p.suite;
            if (entre) entre(tour);
        }
        return pages;
    }

    std::int64_t maintenant_ = 1'000;
    std::optional<Historique> historique_;
};

using Pages = std::vector<std::vector<std::string>>;

TEST_F(PageHistoriqueTest, PagesSeSuiventSansTrouNiDoublon) {
    numerotees(7);
    const struct {
        const char* q;
        std::size_t nombre;
        Pages attendu;
    } cas[] = {
        {"", 3, {{"7", "6", "5"}, {"4", "3", "2"}, {"1"}}},
        {"", 7, {{"7", "6", "5", "4", "3", "2", "1"}}},  // exactly all: no empty page after
        {"", 100, {{"7", "6", "5", "4", "3", "2", "1"}}},
        {"", 1, {{"7"}, {"6"}, {"5"}, {"4"}, {"3"}, {"2"}, {"1"}}},
        {"", 6, {{"7", "6", "5", "4", "3", "2"}, {"1"}}},
        // A search pages through its own matches only.
        {"s1", 1, {{"1"}}},
        {"fr", 4, {{"7", "6", "5", "4"}, {"3", "2", "1"}}},
        {"rien", 3, {{}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.q) + " par " + std::to_string(c.nombre));
        EXPECT_EQ(feuilleter(c.q, c.nombre), c.attendu);
    }
}

// Visits made while the user scrolls go above what is shown; visits forgotten on the way and
// the oldest trimmed away move no page.
TEST_F(PageHistoriqueTest, LaSuiteResteOuElleEtaitQuandLaListeChange) {
    numerotees(9);
    const Pages avecAjouts = feuilleter("", 3, [this](int tour) {
        h().ajouter("https://nouvelle" + std::to_string(tour) + ".fr/", "nouvelle");
        h().ajouter("https://s9.fr/", "9");  // the address shown first, visited again
    });
    EXPECT_EQ(avecAjouts, (Pages{{"9", "8", "7"}, {"6", "5", "4"}, {"3", "2", "1"}}));

    numerotees(9);
    const Pages avecOublis = feuilleter("", 3, [this](int tour) {
        if (tour == 0) h().oublier(8, "https://s8.fr/");  // one shown
        if (tour == 1) h().oublier(2, "https://s2.fr/");  // one not shown yet
    });
    EXPECT_EQ(avecOublis, (Pages{{"9", "8", "7"}, {"6", "5", "4"}, {"3", "1"}}));

    numerotees(static_cast<int>(Historique::kPlafond));
    const auto premiere = h().page("", std::nullopt, 2);
    h().ajouter("https://coupe.fr/", "coupe");  // trims to the newest 10,000
    const auto seconde = h().page("", premiere.suite, 2);
    ASSERT_EQ(seconde.entrees.size(), 2u);
    EXPECT_EQ(seconde.entrees[0].ti, std::to_string(Historique::kPlafond - 2));
    EXPECT_EQ(seconde.entrees[1].ti, std::to_string(Historique::kPlafond - 3));

    // Forgetting everything does not bring old numbers back.
    h().effacer();
    h().ajouter("https://apres.fr/", "après");
    EXPECT_TRUE(h().page("", premiere.suite, 2).entrees.empty());
}

// One "day" is 1,000 ms here, so that the cases read as times.
TEST(GrouperVisites, SuitesDUnSiteDansLaJournee) {
    const JourDe jour = [](std::int64_t t) { return "j" + std::to_string(t / 1000); };
    using G = GroupeVisites;
    const struct {
        const char* nom;
        std::vector<Entree> entrees;
        std::vector<G> attendu;
    } cas[] = {
        {"vide", {}, {}},
        {"un site, un jour, sa page d'accueil et ses pages",
         {{1900, "https://a.fr/x", ""}, {1500, "https://www.A.fr/", ""}, {1100, "https://a.fr/y?z", ""}},
         {{"a.fr", "j1", 3}}},
        {"un autre site entre deux",
         {{1900, "https://a.fr/", ""}, {1800, "https://b.fr/", ""}, {1700, "https://a.fr/", ""}},
         {{"a.fr", "j1", 1}, {"b.fr", "j1", 1}, {"a.fr", "j1", 1}}},
        {"la veille",
         {{2100, "https://a.fr/", ""}, {2000, "https://a.fr/2", ""}, {1999, "https://a.fr/3", ""}},
         {{"a.fr", "j2", 2}, {"a.fr", "j1", 1}}},
        {"sous-domaine, sosie et port à part",
         {{1900, "https://example.com/", ""}, {1800, "https://mail.example.com/", ""},
          {1700, "https://notexample.com/", ""}, {1600, "https://example.com:8080/", ""}},
         {{"example.com", "j1", 1}, {"mail.example.com", "j1", 1}, {"notexample.com", "j1", 1}, {"example.com:8080", "j1", 1}}},
        {"sans hôte, jamais ensemble",
         {{1900, "javascript:1", ""}, {1800, "javascript:1", ""}},
         {{"", "j1", 1}, {"", "j1", 1}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(grouper(c.entrees, jour), c.attendu);
    }
}

TEST_F(PageHistoriqueTest, ReponseDonneLesVisitesLeursSuitesEtOuReprendre) {
    fichierDe({{1100, "https://b.fr/", "B"}, {2100, "https://a.fr/", "A1"}, {2200, "https://a.fr/2", "A2"},
               {2300, "https://www.a.fr/3", "A3"}});
    const JourDe jour = [](std::int64_t t) { return "j" + std::to_string(t / 1000); };
    const json premiere = reponseHistorique(h(), "", std::nullopt, 2, jour);
    EXPECT_EQ(premiere["type"], "historique");
    EXPECT_EQ(premiere["q"], "");
    EXPECT_TRUE(premiere["avant"].is_null());
    ASSERT_EQ(premiere["entrees"].size(), 2u);
    EXPECT_EQ(premiere["entrees"][0]["u"], "https://www.a.fr/3");
    EXPECT_EQ(premiere["entrees"][0]["t"], 2300);
    EXPECT_EQ(premiere["entrees"][0]["ti"], "A3");
    EXPECT_EQ(premiere["groupes"], json::parse(R"([{"site":"a.fr","jour":"j2","nombre":2}])"));
    ASSERT_TRUE(premiere["suite"].is_number_unsigned());
    EXPECT_EQ(premiere["suite"], h().page("", std::nullopt, 2).numeros[1]);
    EXPECT_EQ(premiere["entrees"][1], json({{"t", 2200}, {"u", "https://a.fr/2"}, {"ti", "A2"}}));  // nothing more

    // The run goes on in the next page, with the same site and day for the page to join them.
    const json seconde = reponseHistorique(h(), "", premiere["suite"].get<std::uint64_t>(), 2, jour);
    EXPECT_EQ(seconde["avant"], premiere["suite"]);
    EXPECT_EQ(seconde["groupes"], json::parse(R"([{"site":"a.fr","jour":"j2","nombre":1},{"site":"b.fr","jour":"j1","nombre":1}])"));
    EXPECT_TRUE(seconde["suite"].is_null());
}

TEST(JourLocal, DateDuFuseauDeLaMachine) {
    GDateTime* midi = g_date_time_new_local(2027, 1, 4, 12, 0, 0);
    const std::int64_t ms = g_date_time_to_unix(midi) * 1000;
    g_date_time_unref(midi);
    EXPECT_EQ(jourLocal(ms), "2027-01-04");
    EXPECT_EQ(jourLocal(ms + 11 * 3'600'000 + 59 * 60'000), "2027-01-04");
    EXPECT_EQ(jourLocal(ms + 12 * 3'600'000), "2027-01-05");
    EXPECT_EQ(jourLocal(ms - 12 * 3'600'000 - 1), "2027-01-03");
}

// Every visit of the site goes, on any page, with or without "www.", in one rewrite of the
// file in its own format; other hosts stay, look-alikes and sub-domains included.
TEST_F(PageHistoriqueTest, OublierUnSiteRetireChacuneDeSesVisitesEtRienDAutre) {
    const std::vector<Entree> avant{
        {1, "https://example.com/", "accueil"},       {2, "https://notexample.com/", "sosie"},
        {3, "https://example.com/a/b?c=d", "page"},   {4, "https://mail.example.com/", "courrier"},
        {5, "https://WWW.example.com/x", "www"},      {6, "https://example.com.evil.test/", "piège"},
        {7, "http://example.com:8080/", "autre port"}, {8, "http://example.com/", "http"},
    };
    const std::vector<Entree> restent{avant[1], avant[3], avant[5], avant[6]};
    for (const char* depuis : {"https://example.com/", "http://www.example.com/n/importe/quoi", "https://EXAMPLE.com"}) {
        SCOPED_TRACE(depuis);
        fichierDe(avant);
        DossierTemp::ecrire(fichier(), DossierTemp::lire(fichier()) + "pas du json\n");
        relire();
        h().oublierSite(depuis);
        auto liste = h().chercher("", SIZE_MAX);
        EXPECT_EQ(std::vector<Entree>(liste.rbegin(), liste.rend()), restent);
        EXPECT_FALSE(fs::exists(dossier() / "historique.jsonl.tmp"));
        std::string attendu;
        for (const auto& e : restent) attendu += versTexte(json{{"t", e.t}, {"u", e.u}, {"ti", e.ti}}) + "\n";
        EXPECT_EQ(DossierTemp::lire(fichier()), attendu);
        EXPECT_TRUE(h().suggerer("accueil", 8).empty());
        EXPECT_EQ(h().hotes().size(), 4u);
        relire();
        liste = h().chercher("", SIZE_MAX);
        EXPECT_EQ(std::vector<Entree>(liste.rbegin(), liste.rend()), restent);
    }

    // Nothing of that site, or no site at all: the file is left as it was.
    for (const char* rien : {"https://absent.fr/", "javascript:1", ""}) {
        const std::string texte = DossierTemp::lire(fichier()) + "pas du json\n";
        DossierTemp::ecrire(fichier(), texte);
        relire();
        h().oublierSite(rien);
        EXPECT_EQ(DossierTemp::lire(fichier()), texte) << rien;
    }
}

}  // namespace
}  // namespace sorvenia
