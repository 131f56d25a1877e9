// When memory is short, a new tab's view is made in the web process of a tab of its site; the
// rule that says "short", the choice of that tab, and the tab logic asking for it.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interfaces/memoire_systeme.hpp"
#include "support/horloge_factice.hpp"
#include "window/banc_onglets.hpp"
#include "window/logique/partage_processus.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;
// Checks process sharing from the bottom up: memoireCourte turns memory figures and the last alert
// into yes or no, choisirApparentee picks the tab to join, PartageProcessus applies a mode to the
// first, and Onglets uses the outcome when it makes a view. The pure rules run through tables
// whose first column names the failing case. The tab tests use fake memory and views, so setting a
// field of MemoireFactice changes what the next opened tab does.
constexpr std::uint64_t kGio = std::uint64_t{1} << 30;
// Lets the 1.5 GiB floor be written in whole numbers, as 1536 * kMio, and missed by a single byte.
constexpr std::uint64_t kMio = std::uint64_t{1} << 20;

TEST(PartageProcessus, MemoireCourteSelonLesChiffresEtLAlerte) {
    const ReglesPartage regles;  // 15 %, 1.5 GiB, 5 minutes
    // A fixed "now", far enough from zero for alerts to be placed before and after it.
    const Horloge::Instant t{std::chrono::hours(1000)};
    struct Cas {
        const char* quoi;
        std::optional<FiguresMemoire> figures;
        std::optional<Horloge::Instant> alerte;
        bool courte;
    };
    // Available memory comes first, then the total. Either limit is enough: of 4 GiB, 15 % is only
    // 0.6, so the 1.5 GiB floor decides; of 64 GiB, 15 % is 9.6, so 9 GiB is short though far
    // above the floor. Both limits are strict, so a value equal to one is not short. An alert
    // counts from its own instant up to, but not including, 300 s, and one dated in the future is
    // ignored. Unknown figures or a zero total give no shortage by themselves.
    const std::vector<Cas> cas = {
        {"large", FiguresMemoire{10 * kGio, 24 * kGio}, {}, false},
        {"sous le plancher", FiguresMemoire{1536 * kMio - 1, 4 * kGio}, {}, true},
        {"au plancher, au-dessus de 15 %", FiguresMemoire{1536 * kMio, 4 * kGio}, {}, false},
        {"sous 15 % d'une grande machine", FiguresMemoire{9 * kGio, 64 * kGio}, {}, true},
        {"à 15 % juste", FiguresMemoire{15 * kGio, 100 * kGio}, {}, false},
        {"rien de disponible", FiguresMemoire{0, 8 * kGio}, {}, true},
        {"alerte à l'instant", FiguresMemoire{10 * kGio, 24 * kGio}, t, true},
        {"alerte il y a 4 min 59", FiguresMemoire{10 * kGio, 24 * kGio}, t - 299s, true},
        {"alerte il y a 5 min", FiguresMemoire{10 * kGio, 24 * kGio}, t - 300s, false},
        {"alerte datée après maintenant (horloge reculée)", FiguresMemoire{10 * kGio, 24 * kGio}, t + 1h, false},
        {"chiffres inconnus", std::nullopt, {}, false},
        {"chiffres inconnus, alerte récente", std::nullopt, t - 10s, true},
        {"total nul", FiguresMemoire{0, 0}, {}, false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(memoireCourte(c.figures, c.alerte, t, regles), c.courte) << c.quoi;
    }
}

TEST(PartageProcessus, QuelOngletAccueilleLaNouvelleVue) {
    // The number is how many views the process already holds; the flag says whether it can take
    // another.
    const ProcessusVue seul{1, true}, trois{3, true}, plein{4, true}, occupe{1, false};
    struct Cas {
        const char* quoi;
        std::string adresse;
        std::vector<OngletCandidat> candidats;
        int plafond;
        std::optional<std::size_t> choix;
    };
    // The expected value is a position in the candidates, counted from 0, so 0 is a real choice
    // and nullopt means a process of its own. With counts 1, 3, 1 and a cap of 4, position 1 wins
    // as the fullest with room; a count of 4 is already at the cap. A cap of 1 never shares, since
    // a candidate's process holds at least its own view.
    const std::vector<Cas> cas = {
        {"aucun onglet", "https://a.fr/x", {}, 4, std::nullopt},
        {"le même site", "https://a.fr/x", {{"https://b.fr/", seul}, {"https://a.fr/y", seul}}, 4, 1},
        {"www. et la casse ne comptent pas", "https://WWW.A.fr/x", {{"https://a.fr/", seul}}, 4, 0},
        {"un autre port est un autre site", "http://a.localhost:81/", {{"http://a.localhost:82/", seul}}, 4, std::nullopt},
        {"un sous-domaine est un autre site", "https://m.a.fr/", {{"https://a.fr/", seul}}, 4, std::nullopt},
        {"http ne rejoint pas https", "http://a.fr/", {{"https://a.fr/", seul}}, 4, std::nullopt},
        {"le plus rempli sous le plafond", "https://a.fr/",
         {{"https://a.fr/1", seul}, {"https://a.fr/2", trois}, {"https://a.fr/3", seul}}, 4, 1},
        {"un processus plein n'en prend plus", "https://a.fr/", {{"https://a.fr/1", plein}, {"https://a.fr/2", seul}}, 4, 1},
        {"tous pleins", "https://a.fr/", {{"https://a.fr/1", plein}}, 4, std::nullopt},
        {"plafond 1 : jamais", "https://a.fr/", {{"https://a.fr/1", seul}}, 1, std::nullopt},
        {"un processus qui ne répond pas ou a planté", "https://a.fr/",
         {{"https://a.fr/1", occupe}, {"https://a.fr/2", seul}}, 4, 1},
        {"seulement des pages internes", "https://a.fr/", {{"sorvenia://accueil/index.html", seul}}, 4, std::nullopt},
        {"une page interne n'accueille ni ne rejoint", "sorvenia://accueil/parametres.html",
         {{"sorvenia://accueil/index.html", seul}}, 4, std::nullopt},
        {"une adresse sans hôte", "about:blank", {{"about:blank", seul}}, 4, std::nullopt},
        {"un onglet sans adresse encore", "https://a.fr/", {{"", seul}}, 4, std::nullopt},
        {"pas d'adresse pour le nouvel onglet", "", {{"https://a.fr/", seul}}, 4, std::nullopt},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(choisirApparentee(c.adresse, c.candidats, c.plafond), c.choix) << c.quoi;
    }
}

// Answers with whatever the test last put in its fields. Both start empty, meaning unknown figures
// and no alert, which memoireCourte takes as not short.
class MemoireFactice : public MemoireSysteme {
public:
    std::optional<FiguresMemoire> chiffres;
    std::optional<Horloge::Instant> alerte;
    std::optional<FiguresMemoire> figures() const override { return chiffres; }
    std::optional<Horloge::Instant> derniereAlerte() const override { return alerte; }
};

TEST(PartageProcessus, LeModeForceOuSuitLaMemoire) {
    test::HorlogeFactice horloge;
    MemoireFactice memoire;
    memoire.chiffres = FiguresMemoire{10 * kGio, 24 * kGio};
    EXPECT_FALSE(PartageProcessus(memoire, horloge, ModePartage::selonMemoire).partager());
    EXPECT_TRUE(PartageProcessus(memoire, horloge, ModePartage::toujours).partager());
    // The alert alone makes memory short here: the figures stay at 10 of 24 GiB throughout.
    memoire.alerte = horloge.maintenant();
    // Kept in a variable so that the same object is asked again after the clock moves, which shows
    // that the answer is worked out at each call and not fixed at construction.
    PartageProcessus suit(memoire, horloge, ModePartage::selonMemoire);
    EXPECT_TRUE(suit.partager());
    EXPECT_FALSE(PartageProcessus(memoire, horloge, ModePartage::jamais).partager());
    // Exactly the five minutes of the rule, the first moment at which the alert no longer counts.
    horloge.avancer(5min);
    EXPECT_FALSE(suit.partager());  // the warning is old news
}

TEST(PartageProcessus, LectureDeMeminfo) {
    const auto f = lireMeminfo("MemTotal:       24678064 kB\nMemFree:        13405624 kB\n"
                               "MemAvailable:   23578340 kB\nBuffers:          12 kB\n");
    ASSERT_TRUE(f);
    // The file's kB are taken as 1024 bytes, giving 25270337536 here. The product does not fit in
    // 32 bits, so the number is widened before it is multiplied.
    EXPECT_EQ(f->totale, std::uint64_t{24678064} * 1024);
    EXPECT_EQ(f->disponible, std::uint64_t{23578340} * 1024);
    // Each text breaks one condition: both lines present, a numeric value, the unit kB, the exact
    // name, a total above zero, a value that fits in 64 bits. A refusal gives an empty result,
    // never half-filled figures.
    for (const char* faux : {"", "MemTotal: 10 kB\n", "MemAvailable: 10 kB\n",  // one line missing
                             "MemTotal: 10 kB\nMemAvailable: beaucoup kB\n",
                             "MemTotal: 10 MB\nMemAvailable: 5 kB\n",
                             "MemTotalX: 10 kB\nMemAvailable: 5 kB\n", "MemTotal: 0 kB\nMemAvailable: 0 kB\n",
                             "MemTotal: 99999999999999999999 kB\nMemAvailable: 5 kB\n"}) {
        EXPECT_FALSE(lireMeminfo(faux)) << faux;
    }
}

// The tab logic: which view a new tab's view is made from (the bench's own tabs never share).
class PartageOnglets : public test::BancOnglets {
protected:
    // servicesPartages runs while members are still being built. It takes the address of partage,
    // so partagees has to stay declared after memoire and partage.
    PartageOnglets() : partagees(servicesPartages()) {}

    Services servicesPartages() {
        Services s{fabrique, reglages, horloge, studio, historique, dossier / "fichiers", {}, {}};
        s.partage = &partage;
        return s;
    }
    // The tab must be loaded, as its view is dereferenced. A view of another type would throw
    // std::bad_cast and fail the test.
    test::VueFactice& vueDe(Onglet& o) { return dynamic_cast<test::VueFactice&>(*o.vue); }
    // The view that this tab's view was made from; null means it was made without one, in a
    // process of its own.
    VueWeb* apparenteeDe(Onglet& o) { return vueDe(o).apparentee; }

    MemoireFactice memoire;
    PartageProcessus partage{memoire, horloge, ModePartage::selonMemoire};
    Onglets partagees;
};

TEST_F(PartageOnglets, UnNouvelOngletRejointUnOngletDeSonSiteQuandLaMemoireManque) {
    memoire.chiffres = FiguresMemoire{10 * kGio, 24 * kGio};
    Onglet& a = partagees.ouvrir("https://a.fr/1");
    Onglet& large = partagees.ouvrir("https://a.fr/2");
    EXPECT_EQ(apparenteeDe(large), nullptr);  // memory to spare: a process of its own

    // 1 GiB of 24 is under both limits, the floor of 1.5 GiB and 15 % of the total, which is 3.6
    // GiB.
    memoire.chiffres = FiguresMemoire{1 * kGio, 24 * kGio};
    Onglet& b = partagees.ouvrir("https://a.fr/3");
    // Both open tabs of the site are equally good at this point, so either one is accepted.
    EXPECT_TRUE(apparenteeDe(b) == a.vue.get() || apparenteeDe(b) == large.vue.get());
    // Short memory is not enough by itself: another site, the home page and a tab without an
    // address each find nobody to join.
    EXPECT_EQ(apparenteeDe(partagees.ouvrir("https://b.fr/")), nullptr);
    EXPECT_EQ(apparenteeDe(partagees.ouvrir(accueil)), nullptr);
    EXPECT_EQ(apparenteeDe(partagees.ouvrir(std::nullopt)), nullptr);

    // The fullest process below the cap; a full one takes none.
    vueDe(a).processusVu = {3, true};
    vueDe(large).processusVu = {1, true};
    Onglet& quatre = partagees.ouvrir("https://a.fr/4");
    EXPECT_EQ(apparenteeDe(quatre), a.vue.get());
    // The site now has four tabs, and each has to be ruled out: three are at the cap of 4 and b
    // has room but accepts nobody. One left with room would be joined.
    vueDe(a).processusVu = {4, true};
    vueDe(quatre).processusVu = {4, true};
    vueDe(large).processusVu = {4, true};
    vueDe(b).processusVu = {1, false};  // stuck in a script, or shows our page for a crash
    EXPECT_EQ(apparenteeDe(partagees.ouvrir("https://a.fr/5")), nullptr);
}

TEST_F(PartageOnglets, UnOngletDechargeOuRouvertRejointAussi) {
    memoire.chiffres = FiguresMemoire{1 * kGio, 24 * kGio};
    Onglet& a = partagees.ouvrir("https://a.fr/1");
    Onglet& b = partagees.ouvrir("https://a.fr/2");
    // The other tab is brought to the front so that b is in the background when it is unloaded.
    partagees.activer(a);
    partagees.decharger(b);
    ASSERT_EQ(b.vue, nullptr);
    partagees.activer(b);  // loaded again
    // b had no view while its new one was being made, so a was the only tab of the site left to
    // join.
    EXPECT_EQ(apparenteeDe(b), a.vue.get());
    // The new view loads the tab's own address, once; joining a does not bring a's page with it.
    EXPECT_EQ(vueDe(b).chargements, std::vector<std::string>{"https://a.fr/2"});

    OngletFerme ferme;
    ferme.url = "https://a.fr/3";
    Onglet& rouvert = partagees.rouvrir(std::move(ferme));
    // Both a and b are loaded and could be chosen, so the test only asks that one was.
    EXPECT_NE(apparenteeDe(rouvert), nullptr);

    // An unloaded tab of the site is no process to join: only loaded ones are.
    partagees.decharger(a);
    // All three tabs of the site have to go, since a single loaded one would still be a process to
    // join.
    partagees.decharger(b);
    partagees.decharger(rouvert);
    EXPECT_EQ(apparenteeDe(partagees.ouvrir("https://a.fr/4")), nullptr);
}

TEST_F(PartageOnglets, UnePopupGardeSonOuvreur) {
    memoire.chiffres = FiguresMemoire{1 * kGio, 24 * kGio};
    partagees.ouvrir("https://a.fr/1");
    Onglet& b = partagees.ouvrir("https://b.fr/1");
    // Onglets sets this callback on the views it makes. Calling it by hand plays a page that opens
    // a window.
    ASSERT_TRUE(vueDe(b).nouvelleFenetre);
    VueWeb* popup = vueDe(b).nouvelleFenetre(DemandeFenetre{});
    ASSERT_NE(popup, nullptr);
    // The popup is made from its opener's view, b's, though its request carries no address and a
    // plain tab without one joins nobody.
    EXPECT_EQ(dynamic_cast<test::VueFactice*>(popup)->apparentee, b.vue.get());
}

}  // namespace
}  // namespace sorvenia
