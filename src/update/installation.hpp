#pragma once
// The installed application folder: what the install step lays out and the update replaces.
//
//   DOSSIER/bin/sorvenia
//   DOSSIER/share/sorvenia/accueil/...
//   DOSSIER/share/sorvenia/dossier-application   (written by the install step only)
//
// The build tree has no marker, so a browser run from it is never mistaken for an installed one.

#include <filesystem>
#include <optional>

namespace sorvenia::MiseAJour {

// The marker's place inside an application folder.
std::filesystem::path marqueur(const std::filesystem::path& dossier);

// The application folder holding `executable` (DOSSIER/bin/NAME with the marker), if any.
std::optional<std::filesystem::path> dossierApplication(const std::filesystem::path& executable);

// Whether a copy run from `executable` can replace itself: it sits in an application folder
// and the user can write the folder that holds it (where the swap moves it aside and back).
bool installable(const std::filesystem::path& executable);

}  // namespace sorvenia::MiseAJour
