/*
 * Checks the store of zoom levels per site, in memory and through its file. A level passes from
 * fixer() to the change signal and then to the file, where a second store reads it back. Sites at
 * level 1.0 are not kept, since that is what niveau() answers for an unknown site. Keys, levels,
 * file size and number of sites are all bounded, both when set and when read.
 */
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "settings/zoom_sites.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using test::DossierTemp;

class ZoomSitesTest : public test::AvecDossierTemp {
protected:
    fs::path fichier() const { return dossier() / "zoom.json"; }
};

TEST_F(ZoomSitesTest, RoundTripKeepsOnlyLevelsOtherThan100) {
    // Declared outside the block because the store's signal handler refers to it and it is read
    // after the store is gone.
    std::vector<std::string> changes;
    {
        ZoomSites z(fichier());
        z.change.connect([&](const std::string& cle) { changes.push_back(cle); });
        EXPECT_EQ(z.niveau("a.test"), 1.0);
        z.fixer("a.test", 1.25);
        z.fixer("b.test", 0.67);
        z.fixer("sorvenia:", 1.5);
        z.fixer("b.test", 1.0);   // forgotten
        z.fixer("a.test", 1.25);  // unchanged: no notice, no write needed
        z.fixer("c.test", 7.0);   // brought into range
    }
    // Six calls give five notices: going back to 1.0 counts as a change, setting the same level
    // again does not.
    EXPECT_EQ(changes, (std::vector<std::string>{"a.test", "b.test", "sorvenia:", "b.test", "c.test"}));
    ZoomSites relu(fichier());
    EXPECT_EQ(relu.taille(), 3u);
    EXPECT_DOUBLE_EQ(relu.niveau("a.test"), 1.25);
    EXPECT_DOUBLE_EQ(relu.niveau("b.test"), 1.0);
    EXPECT_DOUBLE_EQ(relu.niveau("sorvenia:"), 1.5);
    EXPECT_DOUBLE_EQ(relu.niveau("c.test"), ZoomSites::kMax);
    EXPECT_FALSE(fs::exists(fs::path(fichier()).concat(".tmp")));
}

TEST_F(ZoomSitesTest, MemoryOnlyWritesNothing) {
    ZoomSites z;
    z.fixer("a.test", 2.0);
    EXPECT_DOUBLE_EQ(z.niveau("a.test"), 2.0);
    EXPECT_TRUE(fs::is_empty(dossier()));
}

// Whatever is in the file, the store reads what it can and never takes in an unusable entry.
TEST_F(ZoomSitesTest, CorruptOrHostileFilesReadAsEmptyOrPartly) {
    struct Cas {
        const char* nom;
        std::string contenu;
        std::size_t taille;  // entries taken in
    };
    // Spaces after a JSON document are valid, so only the size limit can make the "too large" case
    // read as empty.
    const std::string enorme(ZoomSites::kMaxOctets + 1, ' ');
    // In "mixed", only a.test, j.test and m.test are taken in. Levels of 0.1 and 9 read from a
    // file are dropped, not brought into range as fixer() does with 7.0, and i.test is left out
    // because 1.0 is the default.
    const Cas cas[] = {
        {"not json", "{\"sites\": {\"a.test\": 1.5", 0},
        {"not an object", "[1, 2]", 0},
        {"sites not an object", R"({"sites": [["a.test", 1.5]]})", 0},
        {"binary", std::string("\0\xff\xfe{", 4), 0},
        {"too large", R"({"sites": {"a.test": 1.5}})" + enorme, 0},
        {"mixed",
         R"({"sites": {"a.test": 1.5, "B.test": 1.5, "c.test": "2", "d.test": 0.1, "e.test": 9,
                       "f.test": null, "g test": 1.5, "h.test\n": 1.5, "i.test": 1.0, "j.test": 0.3,
                       "": 1.5, "k.test": {"x": 1}, "l.test": -1.5, "m.test": 3.0}})",
         3},
    };
    for (const auto& c : cas) {
        DossierTemp::ecrire(fichier(), c.contenu);
        ZoomSites z(fichier());
        EXPECT_EQ(z.taille(), c.taille) << c.nom;
    }
    // The file still holds the last case, "mixed".
    ZoomSites z(fichier());
    EXPECT_DOUBLE_EQ(z.niveau("a.test"), 1.5);
    EXPECT_DOUBLE_EQ(z.niveau("j.test"), 0.3);
    EXPECT_DOUBLE_EQ(z.niveau("m.test"), 3.0);
    // B.test was refused, not turned into lower case.
    EXPECT_DOUBLE_EQ(z.niveau("b.test"), 1.0);
}

TEST_F(ZoomSitesTest, UnusableKeysAndLevelsAreRefused) {
    ZoomSites z(fichier());
    const std::string longue(ZoomSites::kMaxCle + 1, 'a');
    for (const std::string& cle : {std::string(), longue, std::string("A.test"), std::string("a test"),
                                   std::string("a.test/x"), std::string("\xc3\xa9.test")}) {
        z.fixer(cle, 1.5);
    }
    // NaN compares false with everything, so a range check made of comparisons alone could let it
    // through.
    z.fixer("a.test", std::nan(""));
    EXPECT_EQ(z.taille(), 0u);
    EXPECT_FALSE(fs::exists(fichier()));
}

// Full, the store lets go of the site changed longest ago, and keeps the newest, also when
// read back from a file that holds more than it may.
TEST_F(ZoomSitesTest, BoundedByTheOldestChange) {
    {
        ZoomSites z(fichier());
        for (std::size_t i = 0; i < ZoomSites::kMaxSites; ++i) z.fixer("s" + std::to_string(i) + ".test", 1.1);
        // Without this change s0 would be the oldest and the next new site would push it out; now
        // s1 is.
        z.fixer("s0.test", 1.25);   // changed again: now the newest
        z.fixer("neuf.test", 1.5);  // one too many: s1 goes
        EXPECT_EQ(z.taille(), ZoomSites::kMaxSites);
    }
    ZoomSites relu(fichier());
    EXPECT_EQ(relu.taille(), ZoomSites::kMaxSites);
    EXPECT_DOUBLE_EQ(relu.niveau("s1.test"), 1.0);
    EXPECT_DOUBLE_EQ(relu.niveau("s0.test"), 1.25);
    EXPECT_DOUBLE_EQ(relu.niveau("neuf.test"), 1.5);

    // 50 sites too many. Only the count is checked, because a nlohmann object sorts its keys and
    // so does not keep the order in which they were added.
    nlohmann::json trop = {{"sites", nlohmann::json::object()}};
    for (std::size_t i = 0; i < ZoomSites::kMaxSites + 50; ++i) trop["sites"]["t" + std::to_string(i) + ".x"] = 1.1;
    DossierTemp::ecrire(fichier(), trop.dump());
    EXPECT_EQ(ZoomSites(fichier()).taille(), ZoomSites::kMaxSites);
}

}  // namespace
}  // namespace sorvenia
