#pragma once
// The home-page background image a page uploads as a data address: read strictly, kept as the
// one file "fond.<type>" of the user's files folder. No main-loop dependency: the decoding and
// the writing may run on a worker thread.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sorvenia {

inline constexpr std::size_t kFondMax = 15 * 1024 * 1024;  // bytes, once decoded

struct ImageFond {
    std::string extension;  // "png", "jpg", "webp" or "gif"
    std::string octets;
};

// "data:image/(png|jpeg|webp|gif);base64,<standard base64>", the image at most `kFondMax`
// bytes; anything else (another type, white space or a line break in the base64, bad
// padding) is nothing.
std::optional<ImageFond> lireFond(std::string_view image);

// Standard base64 (RFC 4648 alphabet, "=" padding, no other character). Nothing when it does
// not decode or when the result would pass `maximum` bytes (checked before decoding).
std::optional<std::string> base64Strict(std::string_view texte, std::size_t maximum);

// Storing takes two steps, so that the slow one may run on a worker and the quick one on the
// thread that owns the settings. `preparerFond` writes the image beside the others under a
// name that is not "fond.*" (`dossier` made when missing); nothing when it could not.
// `installerFond` then gives the prepared file the name "fond.<extension>" and removes every
// other "fond.*" entry. False when nothing was prepared or the renaming failed: the prepared
// file is gone and the earlier image untouched.
std::optional<std::filesystem::path> preparerFond(const std::filesystem::path& dossier, const ImageFond& image);
bool installerFond(const std::filesystem::path& dossier, const std::filesystem::path& prepare,
                   const std::string& extension);

}  // namespace sorvenia
