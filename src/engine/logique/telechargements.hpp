#pragma once
// Where downloads go: the user's Downloads folder, under the name the engine suggests, never
// over an existing file or folder.

#include <filesystem>
#include <optional>
#include <string>

namespace sorvenia {

// The desktop's Downloads folder; when the desktop names none, "Downloads" in the home
// folder. Created when missing. Nothing when no such folder can be had.
std::optional<std::filesystem::path> dossierTelechargements();

// A free path for `nomSuggere` in the Downloads folder; nothing when there is no folder.
std::optional<std::filesystem::path> destinationTelechargement(const std::string& nomSuggere);

// The same inside `dossier`. The suggested name comes from the network: only its last path
// component is used, so the file always lands directly in `dossier`.
std::filesystem::path destinationTelechargement(const std::filesystem::path& dossier,
                                                const std::string& nomSuggere);

// The last path component of `nomSuggere`; "telechargement" when nothing usable is left.
std::string nomSur(const std::string& nomSuggere);

}  // namespace sorvenia
