// What the sign-in card says, for each kind of request; a server's own words are cut.

#include <gtest/gtest.h>

#include "window/logique/texte_identification.hpp"

namespace sorvenia {
namespace {

TEST(TexteIdentification, SelonLaDemande) {
    struct Cas {
        DemandeIdentification demande;
        std::string entete, texte;
    };
    const std::vector<Cas> cas{
        {{.hote = "intra.test", .royaume = "Équipe", .chiffre = true},
         "Connexion à intra.test", "Le site indique : « Équipe »."},
        {{.hote = "127.0.0.1:8080"},
         "Connexion à 127.0.0.1:8080",
         "Ce site demande ton identifiant et ton mot de passe.\n"
         "La connexion n'est pas chiffrée : ton mot de passe passera en clair."},
        {{.hote = "intra.test", .nouvelEssai = true, .chiffre = true},
         "Connexion à intra.test",
         "Identifiant ou mot de passe incorrect.\nCe site demande ton identifiant et ton mot de passe."},
        {{.hote = "relais.test:3128", .proxy = true, .chiffre = true},
         "Le proxy relais.test:3128 demande une connexion", "Le proxy demande ton identifiant et ton mot de passe."},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(enteteIdentification(c.demande), c.entete);
        EXPECT_EQ(texteIdentification(c.demande), c.texte) << c.entete;
    }
}

TEST(TexteIdentification, UnRoyaumeGeantEstCoupe) {
    DemandeIdentification d{.hote = "a.test", .royaume = std::string(100000, 'x') + "\n\n\n\n\nfin", .chiffre = true};
    const auto texte = texteIdentification(d);
    EXPECT_LT(texte.size(), 300u);
    EXPECT_TRUE(texte.ends_with("… ».")) << texte;
}

}  // namespace
}  // namespace sorvenia
