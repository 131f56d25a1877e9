/*
 * Reads Ed25519 public keys from text and checks signatures against them with Nettle. Keys and
 * signatures pass through the same strict base64 decoder, which also fixes the decoded length, so
 * Nettle is handed buffers of exactly the size it reads. A key list becomes named keys; a caller
 * finds one by name, then checks the signed bytes with it. Nothing is kept between calls, and bad
 * input gives an empty result or false.
 */
#include "update/signature.hpp"

#include <glib.h>
#include <nettle/eddsa.h>

namespace sorvenia::MiseAJour {
namespace {

// Standard base64, padded, nothing else: GLib's decoder skips what it does not know, so a
// text is taken only when it reads back to itself.
std::optional<std::string> decoder(std::string_view base64, std::size_t attendu) {
    if (base64.empty() || base64.size() % 4 != 0) return std::nullopt;
    for (const char c : base64) {
        if (!g_ascii_isalnum(c) && c != '+' && c != '/' && c != '=') return std::nullopt;
    }
    const std::string texte(base64);
    gsize taille = 0;
    guchar* octets = g_base64_decode(texte.c_str(), &taille);
    std::string resultat(reinterpret_cast<const char*>(octets), taille);
    g_free(octets);
    if (resultat.size() != attendu) return std::nullopt;
    // Encoding the bytes again catches spellings the alphabet check lets through, such as a
    // misplaced "=" or leftover bits: "AB==" decodes to one zero byte, which encodes as "AA==".
    gchar* retour = g_base64_encode(reinterpret_cast<const guchar*>(resultat.data()), resultat.size());
    const bool fidele = texte == retour;
    g_free(retour);
    if (!fidele) return std::nullopt;
    return resultat;
}

bool nomValide(std::string_view nom) {
    if (nom.empty() || nom.size() > 64) return false;
    for (const char c : nom) {
        if (!g_ascii_isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

}  // namespace

std::optional<std::array<std::uint8_t, 32>> lireClePublique(std::string_view base64) {
    const auto octets = decoder(base64, ED25519_KEY_SIZE);
    if (!octets) return std::nullopt;
    std::array<std::uint8_t, 32> cle{};
    std::copy(octets->begin(), octets->end(), cle.begin());
    return cle;
}

std::vector<CleSignature> lireListeCles(std::string_view texte) {
    std::vector<CleSignature> cles;
    while (!texte.empty()) {
        const auto fin = std::min(texte.find('\n'), texte.size());
        std::string_view ligne = texte.substr(0, fin);
        // The last line may have no newline: for "b", `fin` is 1 and the removal is capped at 1,
        // since `fin + 1` would run past the end.
        texte.remove_prefix(std::min(fin + 1, texte.size()));
        while (!ligne.empty() && g_ascii_isspace(ligne.back())) ligne.remove_suffix(1);
        while (!ligne.empty() && g_ascii_isspace(ligne.front())) ligne.remove_prefix(1);
        if (ligne.empty() || ligne.front() == '#') continue;
        const auto espace = ligne.find_first_of(" \t");
        if (espace == std::string_view::npos) continue;
        const std::string_view nom = ligne.substr(0, espace);
        std::string_view valeur = ligne.substr(espace);
        while (!valeur.empty() && g_ascii_isspace(valeur.front())) valeur.remove_prefix(1);
        const auto publique = lireClePublique(valeur);
        // A bad line is dropped alone and the rest are still read. Repeated names are all kept;
        // `trouverCle` returns the first.
        if (!nomValide(nom) || !publique) continue;
        cles.push_back({std::string(nom), *publique});
    }
    return cles;
}

bool signatureValide(const CleSignature& cle, std::string_view octets, std::string_view signature) {
    const auto brute = decoder(signature, ED25519_SIGNATURE_SIZE);
    if (!brute) return false;
    return ed25519_sha512_verify(cle.publique.data(), octets.size(), reinterpret_cast<const std::uint8_t*>(octets.data()),
                                 reinterpret_cast<const std::uint8_t*>(brute->data())) == 1;
}

// The result points into the caller's own storage, so it lasts only as long as that element stays
// in place.
const CleSignature* trouverCle(std::span<const CleSignature> cles, std::string_view nom) {
    for (const auto& c : cles) {
        if (c.nom == nom) return &c;
    }
    return nullptr;
}

}  // namespace sorvenia::MiseAJour
