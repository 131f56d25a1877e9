/*
 * Checks how icon addresses are parsed, with no engine or network. One function turns an address
 * into a page and a size, or nothing when any part is wrong; the other only tells whether the
 * address belongs to the icon host. The second must accept addresses the first refuses, so that a
 * bad request is still handled as an icon.
 */
#include "engine/logique/adresse_icone.hpp"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace sorvenia {
namespace {

TEST(AdresseIcone, LitLaPageEtLaTaille) {
    struct Cas {
        const char* adresse;
        std::optional<DemandeIcone> attendu;
    };
    const std::string longue = "http://a.test/" + std::string(9000, 'x');
    // Without a size the answer is 32, and 100000 is brought down to kTailleIconeMax, yet
    // 9999999999, too big for a 32-bit integer, is refused. In the first row %26 decodes to an
    // ampersand inside the page address, so the query must be split before it is decoded.
    const Cas cas[] = {
        {"sorvenia://icones/?page=https%3A%2F%2Fa.test%2Fx%3Fq%3D1%26r%3D2", DemandeIcone{"https://a.test/x?q=1&r=2", 32}},
        {"sorvenia://icones/?page=http%3A%2F%2F127.0.0.1%3A8080%2F&taille=64", DemandeIcone{"http://127.0.0.1:8080/", 64}},
        {"SORVENIA://icones?taille=16&page=https%3A%2F%2Fa.test%2F", DemandeIcone{"https://a.test/", 16}},
        {"sorvenia://icones/?page=https%3A%2F%2Fa.test%2F&taille=100000", DemandeIcone{"https://a.test/", kTailleIconeMax}},
        // Refused: no page, not a web page, a broken size, another host or path, broken escapes.
        {"sorvenia://icones/", std::nullopt},
        {"sorvenia://icones/?taille=32", std::nullopt},
        {"sorvenia://icones/?page=", std::nullopt},
        {"sorvenia://icones/?page=file%3A%2F%2F%2Fetc%2Fpasswd", std::nullopt},
        {"sorvenia://icones/?page=sorvenia%3A%2F%2Faccueil%2Findex.html", std::nullopt},
        {"sorvenia://icones/?page=javascript%3Aalert(1)", std::nullopt},
        {"sorvenia://icones/?page=https%3A%2F%2Fa.test%2F&taille=0", std::nullopt},
        {"sorvenia://icones/?page=https%3A%2F%2Fa.test%2F&taille=-8", std::nullopt},
        {"sorvenia://icones/?page=https%3A%2F%2Fa.test%2F&taille=12px", std::nullopt},
        {"sorvenia://icones/?page=https%3A%2F%2Fa.test%2F&taille=9999999999", std::nullopt},
        {"sorvenia://icones/?page=https%3A%2F%2Fa.test%2F%00x", std::nullopt},
        {"sorvenia://icones/?page=https%3A%2F%2Fa.test%2F%zz", std::nullopt},
        {"sorvenia://icones/autre?page=https%3A%2F%2Fa.test%2F", std::nullopt},
        {"sorvenia://accueil/?page=https%3A%2F%2Fa.test%2F", std::nullopt},
        {"http://icones/?page=https%3A%2F%2Fa.test%2F", std::nullopt},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(lireDemandeIcone(c.adresse, "sorvenia"), c.attendu) << c.adresse;
    }
    // A page address of 9,014 characters is refused.
    EXPECT_EQ(lireDemandeIcone("sorvenia://icones/?page=" + longue, "sorvenia"), std::nullopt);
}

TEST(AdresseIcone, ReconnaitLHoteMemeMalForme) {
    // A malformed request for an icon is still one: it fails there, never as a file.
    EXPECT_TRUE(estAdresseIcone("sorvenia://icones/?taille=x", "sorvenia"));
    // The path plays no part here, whereas lireDemandeIcone refuses /autre even with a valid page.
    EXPECT_TRUE(estAdresseIcone("sorvenia://icones/index.html", "sorvenia"));
    EXPECT_FALSE(estAdresseIcone("sorvenia://accueil/index.html", "sorvenia"));
    EXPECT_FALSE(estAdresseIcone("autre://icones/", "sorvenia"));
}

}  // namespace
}  // namespace sorvenia
