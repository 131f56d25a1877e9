#pragma once
// Names of entries in an update archive, checked before anything is written.

#include <filesystem>
#include <optional>
#include <string_view>

namespace sorvenia::MiseAJour {

// The entry's relative path, without "." segments or a trailing slash, when the name is
// relative and stays inside: no "..", no leading "/", no backslash, no NUL, not empty.
std::optional<std::filesystem::path> cheminEntree(std::string_view nom);

// Whether a symbolic link at relative `lien` (already checked) pointing at `cible` resolves
// inside the archive's folder: relative target only, never climbing above the root.
bool lienInterieur(const std::filesystem::path& lien, std::string_view cible);

}  // namespace sorvenia::MiseAJour
