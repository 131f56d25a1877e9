#pragma once
// The update manifest the service publishes, read and checked before anything is downloaded.
//
// What the service serves is an envelope, a JSON object of three strings:
//   {"manifeste": "<the manifest's text>", "cle": "<key name>", "signature": "<base64>"}
// The signature is Ed25519 over the exact bytes of "manifeste" once the JSON string is
// decoded, so what is checked is what is read, byte for byte. Only then is that text read:
//   {"version": "2.1.0", "systeme": "linux", "url": "https://…/telechargement/x.zip",
//    "sha256": "<64 hex>", "taille": 12345678, "expire": "2027-03-01T00:00:00Z"}

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "update/signature.hpp"

namespace sorvenia::MiseAJour {

struct Manifeste {
    std::string version;
    std::string url;
    std::string sha256;
    std::uint64_t taille = 0;  // the archive's exact size in bytes
    std::int64_t expire = 0;   // seconds since 1970 (UTC) after which it is no longer taken
};

// Why a manifest was not taken.
enum class Refus {
    illisible,        // not an envelope, or its manifest lacks a field or names another place
    nonSigne,         // a JSON object without a signature
    cleInconnue,      // signed with a key this build does not trust
    signatureFausse,  // the signature does not match the bytes
    expire,           // signed, but its date has passed
    plusAncienne,     // signed, for a version older than the installed one
    aJour,            // signed, for the installed version (or one that does not compare)
};

struct Lecture {
    std::optional<Manifeste> manifeste;
    Refus refus = Refus::illisible;  // when there is no manifest
};

// Where the manifest lives for this system, under the service's base address.
std::string adresseManifeste(std::string_view base);

// Largest archive a manifest may announce.
inline constexpr std::uint64_t kTailleMax = std::uint64_t{4} << 30;

// The manifest when `corps` is an envelope signed by one of `cles` whose manifest, read after
// the signature held, has every field above, is for this system, has not expired at
// `maintenant` (seconds since 1970), offers a version newer than `installee`, announces a
// size from 1 byte to kTailleMax, and whose url names a file in the service's download
// folder: https, the base's own host and port, a path under "/telechargement/" with no "."
// or ".." segment, no escaped character, no query.
Lecture lireManifeste(std::string_view corps, std::string_view base, std::span<const CleSignature> cles,
                      std::int64_t maintenant, std::string_view installee);

// The url test alone.
bool dansTelechargements(std::string_view url, std::string_view base);

// Whether `cible` (a redirection's target) is on the service's own origin: the base's scheme,
// host and port.
bool memeOrigine(std::string_view cible, std::string_view base);

}  // namespace sorvenia::MiseAJour
