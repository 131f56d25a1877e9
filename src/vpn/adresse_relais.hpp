#pragma once
// A relay address as the service gives it ("https://relais.example:3129"): only its host and
// its port matter, and the port must be written out. The probe and the proxy read it the
// same way, so an address the probe refuses is never installed either.

#include <cstdint>
#include <optional>
#include <string>

namespace sorvenia::Vpn {

struct AdresseRelais {
    std::string hote;  // without brackets, even for an IPv6 literal
    std::uint16_t port = 0;

    // "host:port", with the brackets an IPv6 literal needs inside an address.
    std::string hoteEtPort() const;
};

// None when the text is not a URL, has no host, or no explicit port in 0–65535.
std::optional<AdresseRelais> lireAdresse(const std::string& adresse);

}  // namespace sorvenia::Vpn
