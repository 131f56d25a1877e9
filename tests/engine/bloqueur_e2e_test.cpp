// The content blocker in a real engine: listed hosts and their sub-domains never reach the
// network, on any port; a host that merely shares the letters does; switching it off and on
// acts at once without compiling again; compiling a large list leaves the loop free; a store
// the engine cannot write costs one compilation, not one per rule.

#include <chrono>
#include <cstdio>

#include <glib.h>
#include <gtest/gtest.h>

#include "engine/logique/bloqueur.hpp"
#include "engine/logique/registre_bloqueur.hpp"
#include "engine/moteur.hpp"
#include "platform/moteur_webkit.hpp"
#include "support/disque_plein.hpp"
#include "support/dossier_temp.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

using test::DisquePlein;
using test::DossierTemp;
using namespace std::chrono_literals;

class BloqueurE2e : public test::BancWebkit {
protected:
    BloqueurE2e() {
        DossierTemp::ecrire(pages() / "pubs.txt", "# essai\npub.localhost\n  traceur.localhost  \n");
        for (const char* tour : {"r1", "r2", "r3"}) {
            const std::string t = tour;
            serveur_.page("/" + t + "/page.html", "text/html", page(t));
            serveur_.page("/" + t + "/img", "image/gif", "GIF89a");
            autre_.page("/" + t + "/img", "image/gif", "GIF89a");
        }
    }

    // Images from listed hosts, a sub-domain, another port, and look-alike hosts.
    std::string page(const std::string& tour) const {
        std::string html = "<!doctype html><title>" + tour + "</title>";
        for (const std::string& url : {serveur_.adresse("/" + tour + "/img?a", "pub.localhost"),
                                       serveur_.adresse("/" + tour + "/img?b", "cdn.pub.localhost"),
                                       serveur_.adresse("/" + tour + "/img?c", "traceur.localhost"),
                                       autre_.adresse("/" + tour + "/img?d", "pub.localhost"),
                                       serveur_.adresse("/" + tour + "/img?e", "monpub.localhost"),
                                       serveur_.adresse("/" + tour + "/img?f", "pub.localhostx.localhost")}) {
            html += "<img src=\"" + url + "\">";
        }
        return html;
    }

    // Loads round `tour`; returns which of the listed hosts were reached.
    bool listesAtteints(VueWeb& vue, const std::string& tour) {
        EXPECT_TRUE(charger(vue, serveur_.adresse("/" + tour + "/page.html")));
        // The look-alike hosts are always allowed: once they are in, the page is done.
        EXPECT_TRUE(attendre([&] { return serveur_.atteint("monpub.localhost", "/" + tour) &&
                                          serveur_.atteint("pub.localhostx.localhost", "/" + tour); }, 5s))
            << tour;
        const bool a = serveur_.atteint("pub.localhost", "/" + tour);
        const bool b = serveur_.atteint("cdn.pub.localhost", "/" + tour);
        const bool c = serveur_.atteint("traceur.localhost", "/" + tour);
        const bool d = autre_.atteint("pub.localhost", "/" + tour);
        EXPECT_TRUE(a == b && b == c && c == d) << tour << a << b << c << d;
        return a || b || c || d;
    }

    test::ServeurLocal autre_;
    int compilations_ = 0;
};

TEST_F(BloqueurE2e, BloqueLesHotesListesEtSeCoupeSansRecompiler) {
    Moteur moteur(reglages(), chemins());
    moteur.bloqueurCompile.connect([this](bool) { ++compilations_; });
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 20s));
    auto vue = moteur.fabrique().creer();
    EXPECT_FALSE(listesAtteints(*vue, "r1"));

    reglages().poser("Bloqueur", false);
    moteur.majBloqueur();
    EXPECT_TRUE(listesAtteints(*vue, "r2"));

    reglages().poser("Bloqueur", true);
    moteur.majBloqueur();
    EXPECT_FALSE(listesAtteints(*vue, "r3"));
    EXPECT_EQ(compilations_, 1);
}

TEST_F(BloqueurE2e, EteintAuDepartRienNestCompileAvantDeLAllumer) {
    reglages().poser("Bloqueur", false);
    Moteur moteur(reglages(), chemins());
    moteur.bloqueurCompile.connect([this](bool) { ++compilations_; });
    auto vue = moteur.fabrique().creer();
    EXPECT_TRUE(listesAtteints(*vue, "r1"));
    EXPECT_EQ(compilations_, 0);

    reglages().poser("Bloqueur", true);
    moteur.majBloqueur();
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 20s));
    EXPECT_FALSE(listesAtteints(*vue, "r2"));
}

TEST_F(BloqueurE2e, CoupePendantLaCompilationLaListeEstGardeeMaisPasPosee) {
    Moteur moteur(reglages(), chemins());
    moteur.bloqueurCompile.connect([this](bool) { ++compilations_; });
    reglages().poser("Bloqueur", false);
    moteur.majBloqueur();
    ASSERT_TRUE(attendre([&] { return compilations_ == 1; }, 20s));
    EXPECT_TRUE(moteur.bloqueurPret());
    auto vue = moteur.fabrique().creer();
    EXPECT_TRUE(listesAtteints(*vue, "r1"));

    reglages().poser("Bloqueur", true);
    moteur.majBloqueur();
    EXPECT_FALSE(listesAtteints(*vue, "r2"));
    EXPECT_EQ(compilations_, 1);
}

// An internationalised host and a line that is no host at all next to a good one: the
// good host and the converted one are blocked, the rest of the list is not lost.
TEST_F(BloqueurE2e, HoteInternationalEtLigneInvalideNeGatentPasLaListe) {
    DossierTemp::ecrire(pages() / "pubs.txt",
                        "p\xc3\xbc" "b.localhost\n<script>n'importe quoi</script>\npub.localhost\n"
                        "traceur.localhost\n");
    const std::string idn = "xn--pb-xka.localhost";
    serveur_.page("/i/page.html", "text/html",
                  "<!doctype html><title>i</title><img src=\"" + serveur_.adresse("/i/img?a", idn) + "\"><img src=\"" +
                      serveur_.adresse("/i/img?b", "pub.localhost") + "\"><img src=\"" +
                      serveur_.adresse("/i/img?c", "libre.localhost") + "\">");
    serveur_.page("/i/img", "image/gif", "GIF89a");
    Moteur moteur(reglages(), chemins());
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 20s));
    auto vue = moteur.fabrique().creer();
    ASSERT_TRUE(charger(*vue, serveur_.adresse("/i/page.html")));
    ASSERT_TRUE(attendre([&] { return serveur_.atteint("libre.localhost", "/i"); }, 5s));
    EXPECT_FALSE(serveur_.atteint(idn, "/i"));
    EXPECT_FALSE(serveur_.atteint("pub.localhost", "/i"));
    EXPECT_FALSE(listesAtteints(*vue, "r1"));
}

// The list we ship compiles whole: a host added after its last line is blocked.
TEST_F(BloqueurE2e, ListeLivreeCompileeEntiere) {
    const std::string livree = DossierTemp::lire(std::filesystem::path(SORVENIA_SOURCE_DIR) / "src/accueil/pubs.txt");
    const std::size_t nombre = Bloqueur::hotes(livree).size();
    EXPECT_GT(nombre, 10000u);
    DossierTemp::ecrire(pages() / "pubs.txt", livree + "\npub.localhost\ntraceur.localhost\n");
    const auto debut = std::chrono::steady_clock::now();
    Moteur moteur(reglages(), chemins());
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 120s));
    std::printf("[figure] shipped list, %zu hosts: compiled in %lld ms, %zu lists\n", nombre,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - debut).count()),
                moteur.listesCompilees());
    auto vue = moteur.fabrique().creer();
    EXPECT_FALSE(listesAtteints(*vue, "r1"));
}

// A later start with the same host list takes the lists the store kept; an edited list, or
// a record whose lists are gone, is compiled again.
TEST_F(BloqueurE2e, ListeInchangeeRepriseDuMagasinListeModifieeRecompilee) {
    const auto pret = [this](Moteur& moteur) { return attendre([&] { return moteur.bloqueurPret(); }, 60s); };
    {
        Moteur moteur(reglages(), chemins());
        ASSERT_TRUE(pret(moteur));
        EXPECT_FALSE(moteur.bloqueurRepris());
        EXPECT_EQ(moteur.listesCompilees(), 1u);
    }
    {
        Moteur moteur(reglages(), chemins());
        ASSERT_TRUE(pret(moteur));
        EXPECT_TRUE(moteur.bloqueurRepris());
        EXPECT_EQ(moteur.listesCompilees(), 0u);
        auto vue = moteur.fabrique().creer();
        EXPECT_FALSE(listesAtteints(*vue, "r1"));
    }
    // The compiled lists gone, the record left: compiled again, and blocking still works.
    const auto filtres = application() / "web" / "filtres";
    for (const auto& f : std::filesystem::directory_iterator(filtres)) {
        if (f.path().filename() != Bloqueur::fichierRegistre) std::filesystem::remove_all(f.path());
    }
    {
        Moteur moteur(reglages(), chemins());
        ASSERT_TRUE(pret(moteur));
        EXPECT_FALSE(moteur.bloqueurRepris());
        EXPECT_EQ(moteur.listesCompilees(), 1u);
        auto vue = moteur.fabrique().creer();
        EXPECT_FALSE(listesAtteints(*vue, "r2"));
    }
    // An edited list takes effect at the next start, as it always did.
    DossierTemp::ecrire(pages() / "pubs.txt", "autre.localhost\n");
    {
        Moteur moteur(reglages(), chemins());
        ASSERT_TRUE(pret(moteur));
        EXPECT_FALSE(moteur.bloqueurRepris());
        auto vue = moteur.fabrique().creer();
        EXPECT_TRUE(listesAtteints(*vue, "r3"));
    }
}

// A run that ends before its lists are all compiled leaves the next one only the rest to do.
TEST_F(BloqueurE2e, CompilationInterrompueRepriseOuElleEnEtait) {
    std::string liste;
    for (int i = 0; i < 2 * static_cast<int>(Bloqueur::reglesParListe); ++i) liste += "h" + std::to_string(i) + ".example\n";
    liste += "pub.localhost\ntraceur.localhost\n";  // three lists, these two in the last
    DossierTemp::ecrire(pages() / "pubs.txt", liste);
    const auto registre = application() / "web" / "filtres" / Bloqueur::fichierRegistre;
    {
        Moteur moteur(reglages(), chemins());
        ASSERT_TRUE(attendre([&] { return std::filesystem::exists(registre); }, 60s));
        EXPECT_FALSE(moteur.bloqueurPret());  // ended after its first list
    }
    const auto premier = Bloqueur::lireRegistre(DossierTemp::lire(registre));
    ASSERT_TRUE(premier);
    EXPECT_EQ(premier->lotsFaits, 1u);
    EXPECT_EQ(premier->lotsTotal, 3u);
    Moteur moteur(reglages(), chemins());
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 60s));
    EXPECT_EQ(moteur.listesCompilees(), 2u);
    auto vue = moteur.fabrique().creer();
    EXPECT_FALSE(listesAtteints(*vue, "r1"));
    const auto dernier = Bloqueur::lireRegistre(DossierTemp::lire(registre));
    ASSERT_TRUE(dernier);
    EXPECT_TRUE(dernier->complet());
    EXPECT_EQ(dernier->identifiants.size(), 3u);
}

// What the engine answers for a list it will not compile: the rules at fault, or the store.
TEST_F(BloqueurE2e, LeMoteurDitSiLaFauteEstAuxReglesOuAuMagasin) {
    const auto compiler = [this](const std::filesystem::path& magasin, const std::string& json) {
        MoteurWebkit::Configuration c;
        c.donnees = temp_ / "essai" / "donnees";
        c.cache = temp_ / "essai" / "cache";
        c.filtres = magasin;
        MoteurWebkit webkit(std::move(c));
        std::optional<IssueCompilation> issue;
        webkit.compiler("essai", json, [&issue](std::shared_ptr<FiltreContenu>, IssueCompilation i) { issue = i; });
        EXPECT_TRUE(attendre([&] { return issue.has_value(); }, 20s)) << json;
        return issue;
    };
    const std::string bonne = Bloqueur::regles({"pub.localhost"});
    const auto regle = [](const std::string& filtre) {
        return R"([{"trigger":{"url-filter":")" + filtre + R"("},"action":{"type":"block"}}])";
    };
    const std::filesystem::path magasin = temp_ / "magasin";
    const std::pair<std::string, IssueCompilation> cas[] = {
        {bonne, IssueCompilation::compilee},
        {regle("a(b"), IssueCompilation::refusee},
        {regle("a{3}"), IssueCompilation::refusee},
        {"[{\"trigger\":", IssueCompilation::refusee},
        {"[]", IssueCompilation::refusee},
    };
    for (const auto& [json, attendu] : cas) EXPECT_EQ(compiler(magasin, json), attendu) << json;

    // A store whose folder is taken by a file, or on a full disk: the same good rules fail.
    DossierTemp::ecrire(temp_ / "fichier", "x");
    EXPECT_EQ(compiler(temp_ / "fichier", bonne), IssueCompilation::echec);
    if (!DisquePlein::impossible().empty()) GTEST_SKIP() << DisquePlein::impossible();
    std::filesystem::create_directories(temp_ / "plein");
    DisquePlein plein(temp_ / "plein");
    ASSERT_TRUE(plein.monte());
    EXPECT_EQ(compiler(temp_ / "plein", bonne), IssueCompilation::echec);
}

// The store cannot take the compiled lists: one compilation fails and the work stops, where
// splitting the list down to single rules would fail twice per host; pages load unblocked;
// the next start, with the store usable again, compiles and blocks.
class BloqueurMagasinInutilisableE2e : public BloqueurE2e, public ::testing::WithParamInterface<bool> {};

TEST_P(BloqueurMagasinInutilisableE2e, UneCompilationPuisReessaiAuDemarrageSuivant) {
    const bool disquePlein = GetParam();
    std::string liste;
    for (int i = 0; i < 62; ++i) liste += "h" + std::to_string(i) + ".example\n";
    liste += "pub.localhost\ntraceur.localhost\n";
    DossierTemp::ecrire(pages() / "pubs.txt", liste);
    const auto filtres = application() / "web" / "filtres";
    std::filesystem::create_directories(filtres.parent_path());
    std::optional<DisquePlein> plein;
    if (disquePlein) {
        if (!DisquePlein::impossible().empty()) GTEST_SKIP() << DisquePlein::impossible();
        std::filesystem::create_directories(filtres);
        plein.emplace(filtres);
        ASSERT_TRUE(plein->monte());
    } else {
        DossierTemp::ecrire(filtres, "pas un dossier");
        ASSERT_TRUE(std::filesystem::is_regular_file(filtres));
    }
    {
        Moteur moteur(reglages(), chemins());
        moteur.bloqueurCompile.connect([this](bool) { ++compilations_; });
        ASSERT_TRUE(attendre([&] { return compilations_ == 1; }, 60s));
        EXPECT_EQ(moteur.listesCompilees(), 1u);
        EXPECT_FALSE(moteur.bloqueurPret());
        auto vue = moteur.fabrique().creer();
        EXPECT_TRUE(listesAtteints(*vue, "r1"));
    }
    if (plein) {
        plein->liberer();
    } else {
        std::filesystem::remove(filtres);
    }
    Moteur moteur(reglages(), chemins());
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 60s));
    EXPECT_EQ(moteur.listesCompilees(), 1u);
    auto vue = moteur.fabrique().creer();
    EXPECT_FALSE(listesAtteints(*vue, "r2"));
}

// The store takes the first list and not the second (a folder holds the place its file would
// take): the work stops there, the first list blocks for the rest of the run, and the next
// start, the place freed, loads it and compiles only the other two.
TEST_F(BloqueurE2e, MagasinQuiCedeEnCoursGardeLesListesFaites) {
    std::string liste = "pub.localhost\n";  // in the first list, traceur.localhost in the last
    for (int i = 0; i < 2 * static_cast<int>(Bloqueur::reglesParListe); ++i) liste += "h" + std::to_string(i) + ".example\n";
    liste += "traceur.localhost\n";
    DossierTemp::ecrire(pages() / "pubs.txt", liste);
    const auto filtres = application() / "web" / "filtres";
    const auto obstacle = filtres / ("ContentRuleList-" + Bloqueur::identifiantListe(1));
    std::filesystem::create_directories(obstacle / "occupe");
    // Which of the two hosts a page of round `tour` reached.
    const auto atteints = [this](VueWeb& vue, const std::string& tour) {
        serveur_.page("/" + tour + "/p.html", "text/html",
                      "<!doctype html><img src=\"" + serveur_.adresse("/" + tour + "/img?a", "pub.localhost") +
                          "\"><img src=\"" + serveur_.adresse("/" + tour + "/img?b", "traceur.localhost") +
                          "\"><img src=\"" + serveur_.adresse("/" + tour + "/img?c", "libre.localhost") + "\">");
        serveur_.page("/" + tour + "/img", "image/gif", "GIF89a");
        EXPECT_TRUE(charger(vue, serveur_.adresse("/" + tour + "/p.html")));
        EXPECT_TRUE(attendre([&] { return serveur_.atteint("libre.localhost", "/" + tour); }, 5s));
        return std::make_pair(serveur_.atteint("pub.localhost", "/" + tour),
                              serveur_.atteint("traceur.localhost", "/" + tour));
    };
    {
        Moteur moteur(reglages(), chemins());
        moteur.bloqueurCompile.connect([this](bool) { ++compilations_; });
        ASSERT_TRUE(attendre([&] { return compilations_ == 1; }, 60s));
        EXPECT_EQ(moteur.listesCompilees(), 2u);
        EXPECT_TRUE(moteur.bloqueurPret());
        auto vue = moteur.fabrique().creer();
        EXPECT_EQ(atteints(*vue, "p1"), std::make_pair(false, true));
        // Off and on again: the list got is attached again, nothing is compiled.
        reglages().poser("Bloqueur", false);
        moteur.majBloqueur();
        reglages().poser("Bloqueur", true);
        moteur.majBloqueur();
        EXPECT_EQ(atteints(*vue, "p2"), std::make_pair(false, true));
        EXPECT_EQ(moteur.listesCompilees(), 2u);
    }
    const auto registre = Bloqueur::lireRegistre(DossierTemp::lire(filtres / Bloqueur::fichierRegistre));
    ASSERT_TRUE(registre);
    EXPECT_EQ(registre->lotsFaits, 1u);

    std::filesystem::remove_all(obstacle);
    Moteur moteur(reglages(), chemins());
    ASSERT_TRUE(attendre([&] { return moteur.bloqueurPret(); }, 60s));
    EXPECT_EQ(moteur.listesCompilees(), 2u);
    auto vue = moteur.fabrique().creer();
    EXPECT_EQ(atteints(*vue, "p3"), std::make_pair(false, false));
}

INSTANTIATE_TEST_SUITE_P(, BloqueurMagasinInutilisableE2e, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DisquePlein" : "DossierPrisParUnFichier"; });

// 50,000 hosts: the main loop keeps turning while the engine compiles. A 5 ms timer counts
// the turns and the longest gap between two; the figures are printed, not asserted.
TEST_F(BloqueurE2e, GrandeListeCompileeSansBloquerLaBoucle) {
    std::string liste;
    for (int i = 0; i < 49998; ++i) liste += "h" + std::to_string(i) + ".pub" + std::to_string(i % 97) + ".example\n";
    liste += "pub.localhost\ntraceur.localhost\n";  // in the last of the lists
    DossierTemp::ecrire(pages() / "pubs.txt", liste);

    using Horloge = std::chrono::steady_clock;
    struct Mesure {
        Horloge::time_point dernier;
        Horloge::duration plusLong{};
        int tours = 0;
    } mesure;
    const auto debut = Horloge::now();
    std::optional<Moteur> moteur;
    moteur.emplace(reglages(), chemins());  // the main thread is busy for this long
    const auto remis = Horloge::now();
    mesure.dernier = remis;
    const guint minuterie = g_timeout_add(
        5,
        [](gpointer d) -> gboolean {
            auto& m = *static_cast<Mesure*>(d);
            const auto maintenant = Horloge::now();
            m.plusLong = std::max(m.plusLong, maintenant - m.dernier);
            m.dernier = maintenant;
            ++m.tours;
            return G_SOURCE_CONTINUE;
        },
        &mesure);
    const bool pret = attendre([&] { return moteur->bloqueurPret(); }, 60s);
    const auto fin = Horloge::now();
    g_source_remove(minuterie);
    ASSERT_TRUE(pret);
    // The loop ran while the engine compiled, and every list is in force.
    EXPECT_GT(mesure.tours, 0);
    auto vue = moteur->fabrique().creer();
    EXPECT_FALSE(listesAtteints(*vue, "r1"));
    using ms = std::chrono::milliseconds;
    std::printf("[figure] 50000 hosts: engine created in %lld ms (set-up and the first list handed over); "
                "all lists compiled %lld ms later; main loop turned %d times meanwhile, longest gap %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<ms>(remis - debut).count()),
                static_cast<long long>(std::chrono::duration_cast<ms>(fin - remis).count()), mesure.tours,
                static_cast<long long>(std::chrono::duration_cast<ms>(mesure.plusLong).count()));
}

}  // namespace
}  // namespace sorvenia
