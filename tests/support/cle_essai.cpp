/*
 * Makes a throwaway Ed25519 key and signs with it. `enveloppe` signs the text itself, not its
 * JSON-escaped form, so a verifier must check the decoded "manifeste" string.
 */
#include "support/cle_essai.hpp"

#include <fstream>
#include <stdexcept>

#include <glib.h>
#include <nettle/eddsa.h>
#include <nlohmann/json.hpp>

namespace sorvenia::test {

CleEssai::CleEssai(std::string nom) {
    std::ifstream alea("/dev/urandom", std::ios::binary);
    alea.read(reinterpret_cast<char*>(privee_), sizeof privee_);
    // A short read also sets the fail state, so a partly filled key is never used.
    if (!alea) throw std::runtime_error("no random source");
    publique_.nom = std::move(nom);
    ed25519_sha512_public_key(publique_.publique.data(), privee_);
}

std::string CleEssai::signer(const std::string& octets) const {
    unsigned char signature[ED25519_SIGNATURE_SIZE];
    ed25519_sha512_sign(publique_.publique.data(), privee_, octets.size(),
                        reinterpret_cast<const unsigned char*>(octets.data()), signature);
    // The 64 signature bytes become 88 characters, in a buffer the caller must free.
    gchar* b = g_base64_encode(signature, sizeof signature);
    std::string s = b;
    g_free(b);
    return s;
}

std::string CleEssai::enveloppe(const std::string& texte) const {
    // `dump` throws if `texte` is not valid UTF-8.
    return nlohmann::json{{"manifeste", texte}, {"cle", publique_.nom}, {"signature", signer(texte)}}.dump();
}

}  // namespace sorvenia::test
