/*
 * Checks how locale names become dictionary names: French comes first, then the user's language if
 * a name carries its country.
 */
#include "engine/logique/orthographe.hpp"

#include <gtest/gtest.h>

namespace sorvenia {
namespace {

TEST(Orthographe, FrancaisEtLaLangueDeLUtilisateur) {
    using L = std::vector<std::string>;
    // de_DE.UTF-8 and de_DE yield a single de_DE, and fr_CA adds nothing to fr_FR.
    const std::pair<L, L> cas[] = {
        {{"de_DE.UTF-8", "de_DE", "de.UTF-8", "de", "C"}, {"fr_FR", "de_DE"}},
        {{"en_US.UTF-8@euro", "en_US", "en", "C"}, {"fr_FR", "en_US"}},
        {{"fr_CA.UTF-8", "fr_CA", "fr", "C"}, {"fr_FR"}},
        {{"C.UTF-8", "C"}, {"fr_FR"}},
        {{"POSIX"}, {"fr_FR"}},
        {{"es", "C"}, {"fr_FR"}},  // a language without its country names no dictionary
        {{}, {"fr_FR"}},
    };
    for (const auto& [noms, attendu] : cas) EXPECT_EQ(languesOrthographe(noms), attendu) << testing::PrintToString(noms);
}

}  // namespace
}  // namespace sorvenia
