#pragma once
// The installed application: where the install step lays it out and the update replaces it.
//
//   D/sorvenia                       the path the user launches: a symbolic link to the
//                                    version in use, or the folder itself for an install
//                                    made before versioned folders
//   D/sorvenia-versions/V/bin/sorvenia
//   D/sorvenia-versions/V/share/sorvenia/accueil/...
//   D/sorvenia-versions/V/share/sorvenia/dossier-application   (written by the install step only)
//   D/sorvenia-versions/etat         what the last update left (bascule.hpp)
//
// The build tree has no marker, so a browser run from it is never mistaken for an installed one.

#include <filesystem>
#include <optional>
#include <string>

namespace sorvenia::MiseAJour {

// The marker's place inside an application folder.
std::filesystem::path marqueur(const std::filesystem::path& dossier);

// The application folder holding `executable` (DOSSIER/bin/NAME with the marker), if any.
std::optional<std::filesystem::path> dossierApplication(const std::filesystem::path& executable);

// Where an installed copy stands.
struct Disposition {
    std::filesystem::path stable;    // D/sorvenia: what the user launches, never missing
    std::filesystem::path versions;  // D/sorvenia-versions
    std::filesystem::path dossier;   // the running copy's folder
    std::string version;             // its version: its folder's name, or the build's for a flat install
    bool versionnee = false;         // `stable` is a link into `versions`
};

// The versions folder beside a stable path.
std::filesystem::path dossierVersions(const std::filesystem::path& stable);

// The disposition of the copy run from `executable` (its real path, links resolved), whose
// build says `versionConstruite`; none outside an application folder.
std::optional<Disposition> disposition(const std::filesystem::path& executable, const std::string& versionConstruite);

// Whether a copy run from `executable` can replace itself: it sits in an application folder
// and the user can write the folders where the versions and the stable link go.
bool installable(const std::filesystem::path& executable);

}  // namespace sorvenia::MiseAJour
