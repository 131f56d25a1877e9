// Which stored-data records belong to a site.

#include <gtest/gtest.h>

#include "engine/logique/donnees_site.hpp"

namespace sorvenia {
namespace {

TEST(DonneesSite, NomsQuiLeConcernent) {
    struct Cas {
        const char* nom;
        const char* hote;
        bool siennes;
    };
    const Cas cas[] = {
        {"exemple.fr", "exemple.fr", true},
        {"exemple.fr", "www.exemple.fr", true},       // cookies kept under the registrable domain
        {"Exemple.FR", "www.exemple.fr", true},
        {"127.0.0.1", "127.0.0.1", true},
        {"exemple.fr", "autreexemple.fr", false},     // not at a dot
        {"www.exemple.fr", "exemple.fr", false},      // another host's own
        {"fr", "exemple.fr", false},                  // never a whole top-level name
        {"localhost", "a.localhost", false},
        {"", "exemple.fr", false},
    };
    for (const auto& c : cas) EXPECT_EQ(donneesDuSite(c.nom, c.hote), c.siennes) << c.nom << " / " << c.hote;
}

}  // namespace
}  // namespace sorvenia
