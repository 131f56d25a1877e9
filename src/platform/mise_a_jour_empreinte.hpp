#pragma once
// SHA-256 of a whole file. Blocking: run it off the main thread for large files.

#include <filesystem>
#include <optional>
#include <string>

namespace sorvenia {

// Lower-case hexadecimal (64 characters), or none when the file cannot be read to its end.
std::optional<std::string> empreinteSHA256(const std::filesystem::path& fichier);

}  // namespace sorvenia
