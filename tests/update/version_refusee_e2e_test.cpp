// The update check from a versioned install: the archive's folder is named after the path the
// user launches (not the version's folder), and a version that failed its trial here is not
// downloaded again.

#include <optional>

#include <gtest/gtest.h>

#include "platform/mise_a_jour.hpp"
#include "support/attente.hpp"
#include "support/dossier_temp.hpp"
#include "support/service_local.hpp"
#include "support/zip_fabrique.hpp"
#include "update/etat_versions.hpp"
#include "update/installation.hpp"

namespace sorvenia::MiseAJour {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::DossierTemp;

TEST(VersionRefuseeE2e, InstallVersionneeNeReprendPasUneVersionRefusee) {
    DossierTemp temp;
    fs::create_directories(temp / "archives");
    test::ecrireZip(temp / "archives" / "navigateur-linux.zip", test::dossierApplicationZip("sorvenia", "NOUVELLE"));
    test::ServiceLocal service(temp / "archives");
    const fs::path versions = temp / "Mes Apps" / "sorvenia-versions";
    test::poser(versions / "1.0" / "bin" / "sorvenia", "ANCIENNE");
    test::poser(marqueur(versions / "1.0"), "SORVENIA 1.0\n");
    // A relative target is resolved from the link's own folder, so "Mes Apps/sorvenia" leads to
    // "Mes Apps/sorvenia-versions/1.0".
    fs::create_symlink("sorvenia-versions/1.0", temp / "Mes Apps" / "sorvenia");

    struct Cas {
        const char* refusee;
        const char* issue;
    };
    // Only the refused version differs between the turns. Refusing 99.0.0 ends the check with
    // nothing to install, while refusing 98.0 leaves the offered version free to be fetched.
    const Cas cas[] = {{"99.0.0", "a-jour"}, {"98.0", "prete"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.refusee);
        // Written before the Gestionnaire is built, and again each turn, so the second case does
        // not inherit the first one's refusal.
        ASSERT_TRUE(ecrireEtat(versions, EtatVersions{"1.0", "", "", 0, 0, c.refusee, ""}, disqueReel()));
        // Each turn has its own staging folder, so nothing staged in one can pass for the result
        // of the other.
        const fs::path etape = temp / ("profil-" + std::string(c.refusee)) / "mise-a-jour";
        // The executable is given by its real path, inside the folder named 1.0, not through the
        // link.
        Gestionnaire maj(Cadre{service.base(), etape, versions / "1.0" / "bin" / "sorvenia", "1.0", {}});
        const std::string avant = service.journal();
        std::optional<std::string> issue;
        maj.chercher(true, [&](const std::string& r) { issue = r; });
        ASSERT_TRUE(test::attendre([&] { return issue.has_value(); }, 120s));
        EXPECT_EQ(*issue, c.issue);
        const bool telecharge = service.journal().substr(avant.size()).find("GET /telechargement/navigateur-linux.zip") !=
                                std::string::npos;
        // The outcome alone would not show whether the archive was fetched and then thrown away;
        // this turn's part of the journal does.
        EXPECT_EQ(telecharge, std::string(c.issue) == "prete");
        if (std::string(c.issue) == "prete") {
            ASSERT_TRUE(maj.nouvelleApp());
            // The folder is called "sorvenia", like the link, although the running executable sits
            // under "1.0".
            EXPECT_EQ(*maj.nouvelleApp(), etape / "sorvenia");
        }
    }
}

}  // namespace
}  // namespace sorvenia::MiseAJour
