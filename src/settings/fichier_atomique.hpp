#pragma once
// Whole-file writes that a crash cannot tear: the bytes go to "<name>.tmp", are flushed to
// disk, then renamed over the target, and the folder entry is flushed too.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvenia {

// True once the new content is in place. On failure the old file is untouched and the
// temporary file is removed.
bool ecrireAtomique(const std::filesystem::path& fichier, std::string_view octets);

// Whole content of a regular file; nothing when it is missing, unreadable or not a file.
std::optional<std::string> lireTout(const std::filesystem::path& fichier);
// The same for a file of at most `maxOctets`: nothing for a larger one, which is never read.
std::optional<std::string> lireBorne(const std::filesystem::path& fichier, std::uintmax_t maxOctets);

// Plain truncating write, for when the atomic one cannot be done. True on success.
bool ecrireDirect(const std::filesystem::path& fichier, std::string_view octets);

}  // namespace sorvenia
