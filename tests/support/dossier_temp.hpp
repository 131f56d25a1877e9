#pragma once
// A real temporary folder, removed with its content when the object goes; and a test fixture
// that gives each case a fresh application folder.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "settings/chemins.hpp"

namespace sorvenia::test {

class DossierTemp {
public:
    DossierTemp();
    ~DossierTemp();
    DossierTemp(const DossierTemp&) = delete;
    DossierTemp& operator=(const DossierTemp&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    std::filesystem::path operator/(const std::string& nom) const { return chemin_ / nom; }

    // Whole content of a file ("" when missing) and a plain write, for arranging cases.
    static std::string lire(const std::filesystem::path& fichier);
    static void ecrire(const std::filesystem::path& fichier, const std::string& octets);

private:
    std::filesystem::path chemin_;
};

// The build tree's shipped pages.
std::filesystem::path pagesLivrees();

// Each case gets its own application folder inside a fresh temporary folder (created by the
// fixture), with the build tree's shipped pages.
class AvecDossierTemp : public ::testing::Test {
protected:
    AvecDossierTemp();
    const std::filesystem::path& dossier() const { return dossier_; }
    static std::filesystem::path pages() { return pagesLivrees(); }
    Chemins chemins() const { return Chemins::sous(dossier_, pages()); }

    DossierTemp temp_;
    std::filesystem::path dossier_;
};

}  // namespace sorvenia::test
