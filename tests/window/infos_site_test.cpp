// What the site panel says of a page: connection, certificate, remembered choices, zoom.

#include <gtest/gtest.h>

#include "settings/permissions_sites.hpp"
#include "window/logique/infos_site.hpp"

namespace sorvenia {
namespace {

// Serves as the current time passed to the function, so the validity checks don't depend on the
// day the tests run.
constexpr std::int64_t k2027 = 1'798'761'600;  // 1 January 2027, 00:00 UTC

TEST(InfosSite, SelonLaConnexion) {
    // Valid from 30 days before k2027 to 60 days after. The issuer lists its organisation before
    // its common name, to show that the displayed order doesn't follow the certificate's.
    const CertificatServeur certificat{"CN=exemple.fr", "C=US,O=Autorité Test,CN=AT R3", k2027 - 86400 * 30,
                                k2027 + 86400 * 60};
    struct Cas {
        const char* adresse;
        Securite securite;
        // An empty string differs from none: the panel is then expected, but with no words about
        // the connection.
        std::optional<std::string> connexion;  // none: no panel
        bool sure;
        std::size_t lignesCertificat;
    };
    // A certificate is handed over for the https rows only. The third row gets one too, yet
    // expects no certificate lines, since its security state is still aucune. Addresses that are
    // neither http nor https give no panel.
    const Cas cas[] = {
        {"https://exemple.fr/a", Securite::sure, "Connexion sécurisée", true, 3},
        {"https://exemple.fr/a", Securite::nonSure, "Connexion non sécurisée", false, 3},  // let through
        {"https://exemple.fr/a", Securite::aucune, "", false, 0},  // loading, or our page of a failure
        {"http://127.0.0.1:8080/x", Securite::nonSure, "Connexion non sécurisée", false, 0},
        {"sorvenia://accueil/", Securite::aucune, std::nullopt, false, 0},
        {"file:///tmp/a.html", Securite::aucune, std::nullopt, false, 0},
    };
    for (const auto& c : cas) {
        const auto infos = composerInfosSite(std::string(c.adresse), c.securite,
                                             std::string(c.adresse).starts_with("https") ? std::optional(certificat)
                                                                                         : std::nullopt,
                                             1.0, nullptr, k2027);
        ASSERT_EQ(infos.has_value(), c.connexion.has_value()) << c.adresse;
        // The check above has just shown that both sides agree, so an absent panel was expected
        // here and must not be dereferenced.
        if (!infos) continue;
        EXPECT_EQ(infos->connexion, *c.connexion) << c.adresse;
        EXPECT_EQ(infos->sure, c.sure) << c.adresse;
        EXPECT_EQ(infos->certificat.size(), c.lignesCertificat) << c.adresse;
        // At a zoom of 1.0 the panel leaves the zoom out; 1.25 further down gives a text.
        EXPECT_FALSE(infos->zoom) << c.adresse;
    }
    const auto https = composerInfosSite(std::string("https://exemple.fr/a"), Securite::sure, certificat, 1.25, nullptr, k2027);
    EXPECT_EQ(https->titre, "exemple.fr");
    EXPECT_EQ(https->hote, "exemple.fr");
    // Certificate lines are read by position: subject, issuer, then validity dates.
    EXPECT_EQ(https->certificat.at(0).second, "exemple.fr");
    EXPECT_EQ(https->certificat.at(1).second, "AT R3 (Autorité Test)");
    // 30 days back from 1 January is 2 December; 60 days on, past 31 days of January and 28 of
    // February, is 2 March.
    EXPECT_EQ(https->certificat.at(2).second, "du 2 décembre 2026 au 2 mars 2027");
    EXPECT_EQ(https->zoom, "125\u00a0%");
    // The time given is 90 days after k2027, 30 past the certificate's end, so the dates line
    // gains its suffix.
    const auto expire = composerInfosSite(std::string("https://exemple.fr/a"), Securite::nonSure, certificat, 1, nullptr,
                                          k2027 + 86400 * 90);
    EXPECT_TRUE(expire->certificat.at(2).second.ends_with("(expiré)"));
    // The title keeps a port written in the address.
    EXPECT_EQ(composerInfosSite(std::string("http://127.0.0.1:8080/x"), Securite::nonSure, std::nullopt, 1, nullptr, k2027)->titre,
              "127.0.0.1:8080");
}

TEST(InfosSite, LesChoixRetenusDuSiteSeulement) {
    PermissionsSites choix;
    choix.retenir("https://exemple.fr", GenrePermission::camera, true);
    choix.retenir("https://exemple.fr", GenrePermission::notifications, false);
    choix.retenir("https://autre.fr", GenrePermission::position, true);
    choix.retenir("http://exemple.fr", GenrePermission::micro, true);  // another origin
    const auto infos = composerInfosSite(std::string("https://exemple.fr/page"), Securite::sure, std::nullopt, 1, &choix, k2027);
    // Four choices are stored but two match: the origin includes the scheme, so the http one is
    // left out like the other host's. The refused notifications still count, as a refusal is a
    // remembered choice too.
    ASSERT_EQ(infos->permissions.size(), 2u);
    EXPECT_EQ(infos->origine, "https://exemple.fr");
    EXPECT_EQ(infos->permissions[0].libelle, "Caméra");
    EXPECT_TRUE(infos->permissions[0].autorise);
    EXPECT_FALSE(infos->permissions[1].autorise);
}

TEST(InfosSite, NomsDesCertificats) {
    // The common name comes first, with the organisation in brackets when both exist; an
    // organisation alone stands by itself. An escaped comma belongs to the value and doesn't end
    // it. Keys match in either case with spaces around the equals sign, and a text without one is
    // returned whole.
    const std::pair<const char*, const char*> cas[] = {
        {"CN=exemple.fr", "exemple.fr"},
        {"O=Org Seule", "Org Seule"},
        {"CN=a\\,b.fr,O=X", "a,b.fr (X)"},
        {"cn = minuscule.fr", "minuscule.fr"},
        {"sans egal", "sans egal"},
    };
    for (const auto& [dn, nom] : cas) EXPECT_EQ(nomCertificat(dn), nom) << dn;
}

}  // namespace
}  // namespace sorvenia
