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

}  // namespace
}  // namespace sorvenia::MiseAJour
