#pragma once
// The VPN's mechanics, without windows: asking the service for a relay and checking that it
// answers. The window code turns the outcome into its states, notices and the proxy.

#include <functional>
#include <optional>
#include <string>

namespace sorvenia {
class Compte;
class Relais;
}  // namespace sorvenia

namespace sorvenia::Vpn {

struct Annonce {
    bool ok = false;
    std::string message;                // for the user; empty when ok
    std::optional<std::string> relais;  // the relay address, only when ok
};

// When the service or the account is missing from this build or its settings.
inline constexpr const char* messageIndisponible =
    "Le service SORVENIA n'est pas configuré : le VPN est indisponible.";

// Always on this platform: the proxy is the engine's own setting.
constexpr bool disponible() { return true; }

// Token, then POST /api/vpn, then a probe of the relay it names. `fin` runs once, on the
// main loop. `compte` and `relais` must outlive the announcement.
void annoncer(Compte& compte, Relais& relais, std::function<void(Annonce)> fin);

}  // namespace sorvenia::Vpn
