#pragma once
// A real temporary folder, removed with its content when the object goes; and a test fixture
// that points the application's folders (settings, history) at a fresh one for each case.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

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

// Each case gets its own application folder: Chemins::dossier() points inside a fresh
// temporary folder (created by the fixture), Chemins::pages() at the build tree's shipped
// pages, the shared settings store is rebuilt there and the history forgets what it held.
class AvecDossierTemp : public ::testing::Test {
protected:
    AvecDossierTemp();
    const std::filesystem::path& dossier() const { return dossier_; }

    DossierTemp temp_;
    std::filesystem::path dossier_;
};

}  // namespace sorvenia::test
