/*
 * Turns a data address into the single background file of a folder. lireFond checks the type and
 * has base64Strict decode the rest, preparerFond writes the bytes under a temporary name, and
 * installerFond renames that file and clears the earlier backgrounds. Failures come back as an
 * empty optional or false.
 */
#include "window/logique/fond.hpp"

#include <array>
#include <atomic>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "settings/fichier_atomique.hpp"

namespace sorvenia {
namespace fs = std::filesystem;

namespace {

// The type as the data address spells it, then the file extension: "jpeg" is stored as "jpg".
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTypes{{
    {"png", "png"}, {"jpeg", "jpg"}, {"webp", "webp"}, {"gif", "gif"}}};

// 0…63, or -1 for a character outside the alphabet.
constexpr std::array<signed char, 256> tableBase64() {
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The cast keeps the index from being negative where char is signed.
    for (std::size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    return t;
}
constexpr auto kBase64 = tableBase64();

}  // namespace

std::optional<std::string> base64Strict(std::string_view texte, std::size_t maximum) {
    // Also guarantees the four characters that the padding test below reads.
    if (texte.empty() || texte.size() % 4 != 0) return std::nullopt;
    std::size_t remplissage = 0;
    if (texte.back() == '=') ++remplissage;
    if (texte[texte.size() - 2] == '=') ++remplissage;
    // "TWE=" gives 4 / 4 * 3 - 1 = 2 bytes. The division is exact, and coming first it keeps the
    // product from overflowing.
    const std::size_t taille = texte.size() / 4 * 3 - remplissage;
    if (taille > maximum) return std::nullopt;

    std::string octets;
    octets.resize(taille);
    std::size_t o = 0;
    // In "AB=C" one padding sign is counted, so three characters are read and the "=" among them
    // is refused.
    const std::size_t utiles = texte.size() - remplissage;
    std::uint32_t bloc = 0;
    for (std::size_t i = 0; i < utiles; ++i) {
        const int v = kBase64[static_cast<unsigned char>(texte[i])];
        if (v < 0) return std::nullopt;  // '=' inside the text lands here too
        bloc = (bloc << 6) | static_cast<std::uint32_t>(v);
        // Four characters of 6 bits fill 24 bits, written as three bytes, high one first; each
        // cast keeps the low 8 bits.
        if (i % 4 == 3) {
            octets[o++] = static_cast<char>(bloc >> 16);
            octets[o++] = static_cast<char>(bloc >> 8);
            octets[o++] = static_cast<char>(bloc);
            bloc = 0;
        }
    }
    // Three characters hold 18 bits, the last 2 being dropped: "TWE=" gives "Ma". Two hold 12, the
    // last 4 being dropped: "TQ==" gives "M".
    if (remplissage == 1) {  // 3 characters: 2 bytes
        octets[o++] = static_cast<char>(bloc >> 10);
        octets[o++] = static_cast<char>(bloc >> 2);
    } else if (remplissage == 2) {  // 2 characters: 1 byte
        octets[o++] = static_cast<char>(bloc >> 4);
    }
    return octets;
}

std::optional<ImageFond> lireFond(std::string_view image) {
    constexpr std::string_view debut = "data:image/";
    constexpr std::string_view marque = ";base64,";
    if (!image.starts_with(debut)) return std::nullopt;
    image.remove_prefix(debut.size());
    for (const auto& [type, extension] : kTypes) {
        // The marker must follow the type directly. starts_with comes first, so substr never
        // begins past the end.
        if (!image.starts_with(type) || image.substr(type.size(), marque.size()) != marque) continue;
        auto octets = base64Strict(image.substr(type.size() + marque.size()), kFondMax);
        if (!octets) return std::nullopt;
        return ImageFond{std::string(extension), std::move(*octets)};
    }
    return std::nullopt;
}

std::optional<fs::path> preparerFond(const fs::path& dossier, const ImageFond& image) {
    // Atomic because several workers may prepare images at once.
    static std::atomic<unsigned> compteur{0};
    std::error_code e;
    // An error here is not tested: the write below fails if the folder is missing.
    fs::create_directories(dossier, e);
    // The process number and the counter keep simultaneous uploads apart, and the leading dot
    // keeps the file out of the "fond." clean-up in installerFond.
    const fs::path cote = dossier / (".fond-" + std::to_string(::getpid()) + "-" + std::to_string(++compteur));
    if (!ecrireAtomique(cote, image.octets)) return std::nullopt;
    return cote;
}

bool installerFond(const fs::path& dossier, const fs::path& prepare, const std::string& extension) {
    if (prepare.empty()) return false;
    // The new image takes its name first: when that fails, the old one stays in place.
    const fs::path nom = "fond." + extension;
    std::error_code e;
    fs::rename(prepare, dossier / nom, e);
    if (e) {
        fs::remove(prepare, e);
        return false;
    }
    // Collected first, so that the folder is not changed while it is being walked.
    std::vector<fs::path> anciens;
    for (fs::directory_iterator it(dossier, e), fin; !e && it != fin; it.increment(e)) {
        const fs::path n = it->path().filename();
        // Leaves out the image just installed: after "fond.png" arrives, "fond.jpg" goes and
        // "fond.png" stays.
        if (n != nom && n.string().starts_with("fond.")) anciens.push_back(it->path());
    }
    for (const auto& a : anciens) {
        std::error_code ignoree;
        // A failed removal does not change the result, as the new image is already in place.
        fs::remove_all(a, ignoree);
    }
    return true;
}

}  // namespace sorvenia
