// The background image a page uploads as a data address: any text is read strictly; any
// bytes, once encoded, decode back to themselves.
#include "commun.hpp"
#include "window/logique/fond.hpp"

using namespace sorvenia;

namespace {

// A separate encoder, padded with '=', against which the decoder is checked.
std::string base64(std::string_view octets) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string sortie;
    std::size_t i = 0;
    for (; i + 3 <= octets.size(); i += 3) {
        // Three bytes make 24 bits, read as four 6-bit digits from the top: "Man" gives 19, 22, 5,
        // 46, so "TWFu". Without the casts, bytes from 0x80 up could be sign-extended and spoil
        // the digits beside them.
        const unsigned v = (unsigned char)octets[i] << 16 | (unsigned char)octets[i + 1] << 8 | (unsigned char)octets[i + 2];
        for (int k = 18; k >= 0; k -= 6) sortie += kAlphabet[(v >> k) & 63];
    }
    // One byte left fills two digits, the low four bits being zero: "M" gives "TQ==". Two bytes
    // fill three: "Ma" gives "TWE=".
    if (octets.size() - i == 1) {
        const unsigned v = (unsigned char)octets[i] << 16;
        sortie += kAlphabet[(v >> 18) & 63];
        sortie += kAlphabet[(v >> 12) & 63];
        sortie += "==";
    } else if (octets.size() - i == 2) {
        const unsigned v = (unsigned char)octets[i] << 16 | (unsigned char)octets[i + 1] << 8;
        sortie += kAlphabet[(v >> 18) & 63];
        sortie += kAlphabet[(v >> 12) & 63];
        sortie += kAlphabet[(v >> 6) & 63];
        sortie += '=';
    }
    return sortie;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const std::string entree = fuzz::texte(data, taille);
    if (const auto image = lireFond(entree)) {
        VERIFIER(image->octets.size() <= kFondMax);
        VERIFIER(image->extension == "png" || image->extension == "jpg" || image->extension == "webp" ||
                 image->extension == "gif");
        VERIFIER(entree.starts_with("data:image/"));
    }
    (void)base64Strict(entree, 64);
    if (entree.empty()) return 0;  // nothing is no image
    // The size limit passed is the exact decoded length, which must be accepted.
    const auto retour = base64Strict(base64(entree), entree.size());
    VERIFIER(retour && *retour == entree);
    // One byte over the same limit must be refused, which pins the bound from both sides.
    VERIFIER(!base64Strict(base64(entree + "x"), entree.size()));
    return 0;
}
