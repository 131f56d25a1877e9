#pragma once
// The update manifest the service publishes, read and checked before anything is downloaded.

#include <optional>
#include <string>
#include <string_view>

namespace sorvenia::MiseAJour {

struct Manifeste {
    std::string version;
    std::string url;
    std::string sha256;
};

// Where the manifest lives for this system, under the service's base address.
std::string adresseManifeste(std::string_view base);

// The manifest when `corps` is a JSON object with "version", "url" and "sha256" strings and the
// url names a file in the service's download folder: https, the base's own host and port, a
// path under "/telechargement/" with no "." or ".." segment, no escaped character, no query.
std::optional<Manifeste> lireManifeste(std::string_view corps, std::string_view base);

// The url test alone.
bool dansTelechargements(std::string_view url, std::string_view base);

}  // namespace sorvenia::MiseAJour
