#include <string>

#include <gtest/gtest.h>

#include "history/repli_http.hpp"
#include "history/resolution.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"

namespace sorvenia {
namespace {

TEST(RepliHttp, DecisionSelonLaSaisieEtLEchec) {
    struct Cas {
        bool sansSchema;
        GenreErreur genre;
        bool reponse;
        bool repli;
    };
    const Cas cas[] = {
        // Typed without a scheme, and the server does not speak HTTPS there.
        {true, GenreErreur::refusee, false, true},
        {true, GenreErreur::securite, false, true},
        // An answer came: whatever follows is that site's over HTTPS.
        {true, GenreErreur::securite, true, false},
        {true, GenreErreur::refusee, true, false},
        // Failures that HTTP would not mend.
        {true, GenreErreur::introuvable, false, false},
        {true, GenreErreur::expiree, false, false},
        {true, GenreErreur::interrompue, false, false},
        {true, GenreErreur::redirections, false, false},
        {true, GenreErreur::bloquee, false, false},
        {true, GenreErreur::horsLigne, false, false},
        {true, GenreErreur::portInterdit, false, false},
        {true, GenreErreur::autre, false, false},
        // Anything the user did not type without a scheme never goes over plain HTTP.
        {false, GenreErreur::refusee, false, false},
        {false, GenreErreur::securite, false, false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(RepliHttp::replier(c.sansSchema, c.genre, c.reponse), c.repli)
            << c.sansSchema << " " << static_cast<int>(c.genre) << " " << c.reponse;
    }
}

TEST(RepliHttp, AdressesEtHotes) {
    EXPECT_EQ(RepliHttp::enHttp("https://127.0.0.1:8080/x?y=z#f"), "http://127.0.0.1:8080/x?y=z#f");
    EXPECT_EQ(RepliHttp::enHttp("HTTPS://Exemple.fr"), "http://Exemple.fr");
    EXPECT_EQ(RepliHttp::enHttp("http://exemple.fr"), std::nullopt);
    EXPECT_EQ(RepliHttp::enHttp("https://"), std::nullopt);
    EXPECT_EQ(RepliHttp::hote("https://Exemple.FR:8443/x"), "exemple.fr");
    EXPECT_EQ(RepliHttp::hote("ftp://exemple.fr/"), std::nullopt);
    EXPECT_EQ(RepliHttp::hote("pas une adresse"), std::nullopt);
}

TEST(RepliHttp, SaisiesPrisesUneFoisEtBornees) {
    RepliHttp r;
    r.saisie("https://a.fr");
    EXPECT_FALSE(r.prendre("https://b.fr"));
    EXPECT_TRUE(r.prendre("https://a.fr"));
    EXPECT_FALSE(r.prendre("https://a.fr"));  // a second load of it is not the typed one
    for (std::size_t i = 0; i <= RepliHttp::kSaisies; ++i) r.saisie("https://s" + std::to_string(i) + ".fr");
    EXPECT_FALSE(r.prendre("https://s0.fr"));
    EXPECT_TRUE(r.prendre("https://s" + std::to_string(RepliHttp::kSaisies) + ".fr"));
}

class ResolutionSaisie : public test::AvecDossierTemp {};

TEST_F(ResolutionSaisie, MemoireParHotePourLaSaisieSeulement) {
    Reglages reglages(dossier() / "parametres.json", pages());
    RepliHttp r;
    // Marked only when the resolution itself added the scheme.
    EXPECT_EQ(resoudreSaisie("127.0.0.1:8080/x", reglages, r), "https://127.0.0.1:8080/x");
    EXPECT_TRUE(r.prendre("https://127.0.0.1:8080/x"));
    EXPECT_EQ(resoudreSaisie("https://exemple.fr/", reglages, r), "https://exemple.fr/");
    EXPECT_FALSE(r.prendre("https://exemple.fr/"));
    EXPECT_EQ(resoudreSaisie("localhost:8080/x", reglages, r), "http://localhost:8080/x");
    EXPECT_FALSE(r.prendre("http://localhost:8080/x"));
    resoudreSaisie("deux mots", reglages, r);

    // Once a host answered only over HTTP, typing it again goes straight there, any port and
    // path; an explicit https address to it still goes over HTTPS.
    r.retenirHttp("Exemple.FR");
    EXPECT_TRUE(r.seulementHttp("exemple.fr"));
    EXPECT_FALSE(r.seulementHttp("autre.fr"));
    EXPECT_EQ(resoudreSaisie("exemple.fr:81/page", reglages, r), "http://exemple.fr:81/page");
    EXPECT_FALSE(r.prendre("https://exemple.fr:81/page"));
    EXPECT_EQ(resoudreSaisie("https://exemple.fr/", reglages, r), "https://exemple.fr/");
    EXPECT_EQ(resoudreSaisie("autre.fr", reglages, r), "https://autre.fr");
    // The resolution without memory is unchanged.
    EXPECT_EQ(resoudre("exemple.fr", reglages), "https://exemple.fr");
}

}  // namespace
}  // namespace sorvenia
