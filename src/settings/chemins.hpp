#pragma once
// The application's folders, each computed once on first use.

#include <filesystem>

namespace sorvenia::Chemins {

// $XDG_DATA_HOME (or ~/.local/share) + "SORVENIA Navigateur"; created (owner only) on first use.
const std::filesystem::path& dossier();
// dossier() + "fichiers"; not created here.
const std::filesystem::path& fichiers();
// The shipped "accueil" folder: beside the executable in the build tree, or
// share/sorvenia/accueil once installed.
const std::filesystem::path& pages();

// Tests point every location at a temporary folder before anything uses them.
// `pagesDossier` empty keeps the shipped folder.
void redefinir(const std::filesystem::path& dossierApplication,
               const std::filesystem::path& pagesDossier = {});

}  // namespace sorvenia::Chemins
