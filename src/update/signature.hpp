#pragma once
// Ed25519 signatures of the update manifest, and the public keys they are checked against.
// The keys trusted by a build are compiled in (`clesIntegrees`); nothing at run time adds any.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sorvenia::MiseAJour {

struct CleSignature {
    std::string nom;  // what a signed manifest names in its "cle"
    std::array<std::uint8_t, 32> publique{};
};

// A public key written in standard base64 (32 bytes once decoded), else none.
std::optional<std::array<std::uint8_t, 32>> lireClePublique(std::string_view base64);

// Keys one a line, "NOM BASE64"; blank lines and lines starting with "#" are skipped, and so
// is a line that does not read (a name is letters, digits, ".", "_" or "-").
std::vector<CleSignature> lireListeCles(std::string_view texte);

// Whether `signature` (standard base64 of 64 bytes) signs exactly `octets` with `cle`.
bool signatureValide(const CleSignature& cle, std::string_view octets, std::string_view signature);

// The key named `nom` among `cles`, if any.
const CleSignature* trouverCle(std::span<const CleSignature> cles, std::string_view nom);

// The keys this build trusts: the shipped list and any list added when it was configured.
const std::vector<CleSignature>& clesIntegrees();

}  // namespace sorvenia::MiseAJour
