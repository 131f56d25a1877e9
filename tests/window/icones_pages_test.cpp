/*
 * Exercises a bounded store of page icons without a real engine, then the function that fits an
 * icon's size under a limit. A lookup returns at once with what is known and, for an unknown page,
 * passes the engine a callback. The fake engine keeps that callback, so each test picks when the
 * answer comes: later, after the page was dropped, or after the store is destroyed. Accepted icons
 * are announced through the arrivee signal, whether they were answered or taught.
 */
#include "window/logique/icones_pages.hpp"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sorvenia {
namespace {

// Each call builds a new object, so the equality checks below prove that the very same icon came
// back, not just one of equal size.
IconeSite icone(int cote) {
    auto i = std::make_shared<ImageIcone>();
    i->largeur = i->hauteur = cote;
    i->pixels.assign(static_cast<std::size_t>(cote * cote), 0xff000000u);
    return i;
}

// The engine, answering when the test says.
struct Moteur {
    // Answered questions are not removed, so an index follows the order of asking for the whole
    // test.
    std::vector<std::pair<std::string, std::function<void(IconeSite)>>> questions;
    IconesPages::Demandeur demandeur() {
        return [this](const std::string& page, std::function<void(IconeSite)> fin) {
            questions.emplace_back(page, std::move(fin));
        };
    }
};

TEST(IconesPages, DemandeUneFoisPuisDitLArrivee) {
    Moteur moteur;
    IconesPages icones(moteur.demandeur());
    std::vector<std::string> arrivees;
    icones.arrivee.connect([&](const std::string& page) { arrivees.push_back(page); });

    EXPECT_EQ(icones.icone("https://a.test/"), nullptr);
    EXPECT_EQ(icones.icone("https://a.test/"), nullptr);  // still asked: not asked again
    EXPECT_EQ(icones.icone("https://b.test/"), nullptr);
    // Three lookups, two questions: the second one for a.test found the first still pending.
    ASSERT_EQ(moteur.questions.size(), 2u);

    const IconeSite a = icone(16);
    moteur.questions[0].second(a);
    moteur.questions[1].second(nullptr);  // no icon: nothing to redraw
    EXPECT_EQ(arrivees, std::vector<std::string>{"https://a.test/"});
    EXPECT_EQ(icones.icone("https://a.test/"), a);
    EXPECT_EQ(icones.icone("https://b.test/"), nullptr);
    EXPECT_EQ(moteur.questions.size(), 2u);  // an answer, even "none", is kept

    // A tab showing b learns its icon: the rows follow, and a late answer does not undo it.
    const IconeSite b = icone(32);
    icones.icone("https://c.test/");
    icones.apprendre("https://c.test/", b);
    // The taught icon must outlive this empty answer to the question asked two lines earlier.
    moteur.questions[2].second(nullptr);
    EXPECT_EQ(icones.icone("https://c.test/"), b);
    EXPECT_EQ(arrivees.back(), "https://c.test/");
}

TEST(IconesPages, GardeUnNombreBorneDePagesEtOublieLaPlusAncienne) {
    Moteur moteur;
    IconesPages icones(moteur.demandeur(), 3);
    const IconeSite i = icone(16);
    for (const char* p : {"https://1.test/", "https://2.test/", "https://3.test/"}) icones.apprendre(p, i);
    EXPECT_EQ(icones.icone("https://1.test/"), i);  // 1 now the most recent
    // With room for 3, the lookup of page 1 left the order 2, 3, 1, so adding 4 pushes out 2.
    icones.apprendre("https://4.test/", i);           // 2 goes
    EXPECT_EQ(icones.taille(), 3u);
    EXPECT_EQ(icones.icone("https://1.test/"), i);
    EXPECT_EQ(icones.icone("https://2.test/"), nullptr);
    ASSERT_EQ(moteur.questions.size(), 1u);
    EXPECT_EQ(moteur.questions[0].first, "https://2.test/");
    EXPECT_LE(icones.taille(), 3u);

    // The answer for a page dropped meanwhile is dropped too.
    for (const char* p : {"https://5.test/", "https://6.test/", "https://7.test/"}) icones.apprendre(p, i);
    // Pages 5, 6 and 7 have filled the three places, so page 2 is no longer awaited when its
    // answer comes.
    moteur.questions[0].second(i);
    EXPECT_LE(icones.taille(), 3u);
}

TEST(IconesPages, UneReponseApresLaFinNeToucheARien) {
    // Declared outside the block so that the callback outlives the store it was made for.
    Moteur moteur;
    {
        IconesPages icones(moteur.demandeur());
        icones.arrivee.connect([](const std::string&) { ADD_FAILURE() << "told after its end"; });
        icones.icone("https://a.test/");
    }
    moteur.questions[0].second(icone(16));
}

TEST(IconesPages, UnMoteurQuiRepondToutDeSuite) {
    // An engine may answer inside the question itself.
    IconesPages icones([](const std::string&, std::function<void(IconeSite)> fin) { fin(icone(8)); });
    int arrivees = 0;
    icones.arrivee.connect([&](const std::string&) { ++arrivees; });
    // The first lookup must already return the icon, because the answer came before the call
    // ended.
    EXPECT_NE(icones.icone("https://a.test/"), nullptr);
    EXPECT_EQ(arrivees, 1);
}

TEST(ReduireIcone, GardeLesProportionsSousLeCote) {
    struct Cas {
        int l, h, cote;
        Dimensions attendu;
    };
    // The longer side is brought to the limit and the other follows: 100 x 50 under 64 gives 50 *
    // 64 / 100 = 32. For 4000 x 10 the short side would be 0.16, hence the floor of 1. A zero or
    // negative side gives default dimensions. The product 2^30 * 64 does not fit a 32-bit int.
    const Cas cas[] = {
        {16, 16, 64, {16, 16}},         // never enlarged
        {64, 64, 64, {64, 64}},
        {4000, 4000, 64, {64, 64}},
        {4000, 10, 64, {64, 1}},        // never below a pixel
        {100, 50, 64, {64, 32}},
        {50, 100, 64, {32, 64}},
        {0, 16, 64, {}},
        {16, -1, 64, {}},
        {1 << 30, 1 << 30, 64, {64, 64}},  // no overflow
    };
    for (const auto& c : cas) EXPECT_EQ(reduire(c.l, c.h, c.cote), c.attendu) << c.l << "x" << c.h;
}

}  // namespace
}  // namespace sorvenia
