#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "support/dossier_temp.hpp"
#include "support/zip_fabrique.hpp"
#include "update/installation.hpp"

namespace sorvenia::MiseAJour {
namespace {
namespace fs = std::filesystem;
using test::DossierTemp;

TEST(Installation, DossierReconnuParSonMarqueur) {
    DossierTemp temp;
    const fs::path installe = temp / "Mes Apps" / "sorvenia";
    test::poser(installe / "bin" / "sorvenia", "exe");
    test::poser(marqueur(installe), "SORVENIA\n");
    // A build tree: the executable beside the shipped pages, no marker.
    test::poser(temp / "build" / "sorvenia", "exe");
    fs::create_directories(temp / "build" / "accueil");
    // Laid out like an install but never installed.
    test::poser(temp / "copie" / "bin" / "sorvenia", "exe");

    struct Cas {
        fs::path executable;
        std::optional<fs::path> dossier;
    };
    const Cas cas[] = {
        {installe / "bin" / "sorvenia", installe},
        {temp / "build" / "sorvenia", std::nullopt},
        {temp / "copie" / "bin" / "sorvenia", std::nullopt},
        {"bin/sorvenia", std::nullopt},
        {"/bin/sorvenia", std::nullopt},
    };
    for (const auto& c : cas) {
        const auto dossier = dossierApplication(c.executable);
        EXPECT_EQ(dossier ? dossier->string() : "-", c.dossier ? c.dossier->string() : "-") << c.executable.string();
        EXPECT_EQ(installable(c.executable), c.dossier.has_value()) << c.executable.string();
    }
}

TEST(Installation, DossierParentEnLectureSeule) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
    DossierTemp temp;
    const fs::path installe = temp / "ro" / "sorvenia";
    test::poser(installe / "bin" / "sorvenia", "exe");
    test::poser(marqueur(installe), "SORVENIA\n");
    ::chmod((temp / "ro").c_str(), 0555);
    EXPECT_TRUE(dossierApplication(installe / "bin" / "sorvenia"));
    EXPECT_FALSE(installable(installe / "bin" / "sorvenia"));
    ::chmod((temp / "ro").c_str(), 0755);
}

TEST(Installation, DispositionVersionneeOuPlate) {
    DossierTemp temp;
    const fs::path d = temp / "Mes Apps";
    const auto app = [](const fs::path& dossier) {
        test::poser(dossier / "bin" / "sorvenia", "exe");
        test::poser(marqueur(dossier), "SORVENIA\n");
    };
    app(d / "plate");  // installed before versioned folders
    app(d / "sorvenia-versions" / "1.4.0");
    app(d / "sorvenia-versions" / "1.5.0");
    fs::create_symlink("sorvenia-versions/1.4.0", d / "sorvenia");
    app(d / "plate-versions" / "2.0");  // the first versioned one of "plate", on trial

    struct Cas {
        fs::path executable;
        fs::path stable;
        fs::path versions;
        std::string version;
        bool versionnee;
    };
    const Cas cas[] = {
        {d / "plate/bin/sorvenia", d / "plate", d / "plate-versions", "1.3", false},
        {d / "sorvenia-versions/1.4.0/bin/sorvenia", d / "sorvenia", d / "sorvenia-versions", "1.4.0", true},
        // Beside the one in use, the stable link leading elsewhere: the same layout.
        {d / "sorvenia-versions/1.5.0/bin/sorvenia", d / "sorvenia", d / "sorvenia-versions", "1.5.0", true},
        {d / "plate-versions/2.0/bin/sorvenia", d / "plate", d / "plate-versions", "2.0", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.executable.string());
        const auto r = disposition(c.executable, "1.3");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->stable, c.stable);
        EXPECT_EQ(r->versions, c.versions);
        EXPECT_EQ(r->dossier, c.executable.parent_path().parent_path());
        EXPECT_EQ(r->version, c.version);
        EXPECT_EQ(r->versionnee, c.versionnee);
        EXPECT_TRUE(installable(c.executable));
    }
    EXPECT_FALSE(disposition(temp / "build" / "sorvenia", "1.3"));
}

}  // namespace
}  // namespace sorvenia::MiseAJour
