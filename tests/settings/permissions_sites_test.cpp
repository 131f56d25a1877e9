/*
 * Checks the store of per-site permission choices: saving and rereading, which origins it accepts,
 * what it salvages from a bad file, and which site it drops when full. Tests write through one
 * store, then open another on the same path, so that the answers come from the file and not from
 * memory.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/permissions_sites.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {
namespace fs = std::filesystem;
using test::DossierTemp;
using G = GenrePermission;
using Entree = PermissionsSites::Entree;

class PermissionsSitesTest : public test::AvecDossierTemp {
protected:
    // Each store opened within a test shares this path, which is how one reads what another saved.
    fs::path fichier() const { return dossier() / "permissions.json"; }
};

TEST_F(PermissionsSitesTest, LesChoixSeRelisentEtSeRetirent) {
    int changes = 0;
    {
        // The scope ends this store before the file is read again.
        PermissionsSites p(fichier());
        p.change.connect([&] { ++changes; });
        EXPECT_EQ(p.choix("https://a.test", G::camera), std::nullopt);
        p.retenir("https://a.test", G::camera, true);
        p.retenir("https://a.test", G::micro, false);
        p.retenir("http://127.0.0.1:8080", G::notifications, true);
        p.retenir("https://b.test", G::position, false);
        p.retenir("https://a.test", G::camera, false);  // changed its mind
        p.retirer("https://b.test", G::position);
        p.retirer("https://b.test", G::position);       // nothing left: no notice
        p.retenir("sorvenia://accueil", G::camera, true);  // not a site
    }
    // Five choices kept and one removed make 6; the repeated removal and the refused origin
    // announce nothing.
    EXPECT_EQ(changes, 6);
    PermissionsSites relu(fichier());
    // Sites are counted, not choices: a.test has two choices but counts once, and b.test went with
    // its only one.
    EXPECT_EQ(relu.taille(), 2u);
    // The order is not that of insertion: the http origin was added after a.test yet comes first.
    EXPECT_EQ(relu.liste(), (std::vector<Entree>{{"http://127.0.0.1:8080", G::notifications, true},
                                                {"https://a.test", G::camera, false},
                                                {"https://a.test", G::micro, false}}));
    EXPECT_EQ(relu.origines(G::notifications, true), std::vector<std::string>{"http://127.0.0.1:8080"});
    EXPECT_TRUE(relu.origines(G::notifications, false).empty());
    // Saving leaves no temporary file behind.
    EXPECT_FALSE(fs::exists(fs::path(fichier()).concat(".tmp")));

    // Built without a path, the store still answers from memory.
    PermissionsSites memoire;
    memoire.retenir("https://a.test", G::camera, true);
    EXPECT_EQ(memoire.choix("https://a.test", G::camera), true);
    EXPECT_FALSE(fs::exists(fichier().parent_path() / "permissions.json.tmp"));
}

TEST_F(PermissionsSitesTest, OriginesAcceptees) {
    // An origin must be in its one canonical spelling, so that a site cannot have two entries: no
    // default port, capital, trailing slash or leading zero in the port. Ports run from 1 to
    // 65535.
    const std::pair<const char*, bool> cas[] = {
        {"https://a.test", true},
        {"http://127.0.0.1:8080", true},
        {"http://[::1]:8080", true},
        {"https://[::1]", true},
        {"https://xn--caf-dma.test", true},
        {"https://a.test:443", false},  // the scheme's own port is left out
        {"http://a.test:80", false},
        {"https://A.test", false},      // hosts are kept in lower case
        {"https://a.test/", false},
        {"https://a.test:0", false},
        {"https://a.test:65536", false},
        {"https://a.test:08080", false},
        {"https://", false},
        {"file:///etc", false},
        {"sorvenia://accueil", false},
        {"https://a test", false},
        {"https://a.test\n", false},
        {"", false},
    };
    for (const auto& [origine, valide] : cas) EXPECT_EQ(PermissionsSites::origineValide(origine), valide) << origine;
    // 300 characters is longer than any DNS name, which stops at 253.
    EXPECT_FALSE(PermissionsSites::origineValide("https://" + std::string(300, 'a')));
}

// Whatever is in the file, the store takes in only sane entries, one by one.
TEST_F(PermissionsSitesTest, FichiersAbimesOuHostiles) {
    struct Cas {
        const char* nom;
        std::string contenu;
        std::size_t sites;
    };
    // Spaces after valid JSON are legal, so the "too large" case can only fail on its size.
    const std::string enorme(PermissionsSites::kMaxOctets + 1, ' ');
    const Cas cas[] = {
        {"not json", R"({"sites": {"https://a.test": {"camera": true})", 0},
        {"not an object", "[1]", 0},
        {"sites not an object", R"({"sites": [["https://a.test", true]]})", 0},
        {"binary", std::string("\0\xff{", 3), 0},
        {"too large", R"({"sites": {"https://a.test": {"camera": true}}})" + enorme, 0},
        {"mixed",
         R"({"sites": {"https://a.test": {"camera": true, "micro": "oui", "laser": true, "position": false},
                       "https://B.test": {"camera": true}, "ftp://c.test": {"camera": true},
                       "https://d.test": {"camera": null}, "https://e.test": true,
                       "http://127.0.0.1:9": {"notifications": false}}})",
         2},
    };
    for (const auto& c : cas) {
        // Each case overwrites the same file.
        DossierTemp::ecrire(fichier(), c.contenu);
        PermissionsSites p(fichier());
        EXPECT_EQ(p.taille(), c.sites) << c.nom;
    }
    // This reads what the last case left, so "mixed" must stay at the end of the table.
    PermissionsSites p(fichier());
    EXPECT_EQ(p.liste(), (std::vector<Entree>{{"http://127.0.0.1:9", G::notifications, false},
                                             {"https://a.test", G::camera, true},
                                             {"https://a.test", G::position, false}}));
}

// Full, the store lets go of the site changed longest ago, not of the one just chosen.
TEST_F(PermissionsSitesTest, BorneParLeSiteLePlusAncien) {
    PermissionsSites p(fichier());
    // Fills the store exactly to its limit, s0 being the oldest.
    for (std::size_t i = 0; i < PermissionsSites::kMaxSites; ++i) {
        p.retenir("https://s" + std::to_string(i) + ".test", G::camera, true);
    }
    // A new choice on a known site adds no site but makes it recent, which leaves s1 as the
    // oldest.
    p.retenir("https://s0.test", G::micro, true);  // the oldest, changed again
    // One site too many: s1 goes, and s0 keeps its earlier camera choice.
    p.retenir("https://nouveau.test", G::camera, false);
    EXPECT_EQ(p.taille(), PermissionsSites::kMaxSites);
    EXPECT_EQ(p.choix("https://s1.test", G::camera), std::nullopt);
    EXPECT_EQ(p.choix("https://s0.test", G::camera), true);
    EXPECT_EQ(p.choix("https://nouveau.test", G::camera), false);
    // The file holds the bounded list as well, not just the store in memory.
    EXPECT_EQ(PermissionsSites(fichier()).taille(), PermissionsSites::kMaxSites);
}

}  // namespace
}  // namespace sorvenia
