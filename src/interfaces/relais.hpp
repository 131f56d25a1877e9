#pragma once
// The VPN relay as the platform sees it: a TCP probe and the proxy setting that every web view
// shares. The application passes the real one (GIO and the engine's network session); tests
// pass a fake.

#include <functional>
#include <optional>
#include <string>

namespace sorvenia {

class Relais {
public:
    virtual ~Relais() = default;
    // Whether the address's host accepts a TCP connection on its explicit port; false at once
    // without one. Completes later on the main loop, exactly once.
    virtual void joignable(const std::string& adresse, std::function<void(bool)> fin) = 0;
    // The relay at this address becomes the proxy of all web traffic but the service's own
    // domain; none removes it: the system's own proxy settings apply again. An address without
    // a usable host and port leaves the pages with no way out at all, never direct.
    virtual void poser(const std::optional<std::string>& adresse) = 0;
};

}  // namespace sorvenia
