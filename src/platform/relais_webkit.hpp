#pragma once
// The relay on this platform: a plain TCP probe with GIO, and the proxy setting of the
// engine's network session, which every web view shares. No WebKit header here.

#include <chrono>
#include <functional>
#include <memory>

#include "interfaces/relais.hpp"

typedef struct _WebKitNetworkSession WebKitNetworkSession;

namespace sorvenia {

class RelaisWebkit final : public Relais {
public:
    // `session` is asked only when the proxy changes, so the engine can come later.
    // `limite`: how long a probe waits for the connection before answering false.
    explicit RelaisWebkit(std::function<WebKitNetworkSession*()> session,
                          std::chrono::milliseconds limite = std::chrono::seconds(5));
    ~RelaisWebkit() override;
    RelaisWebkit(const RelaisWebkit&) = delete;
    RelaisWebkit& operator=(const RelaisWebkit&) = delete;

    void joignable(const std::string& adresse, std::function<void(bool)> fin) override;
    // An HTTP CONNECT proxy reached over TLS ("https://host:port"), the service's web domain
    // and its sub-domains excepted. Removing it gives the pages back the system's proxy settings.
    void poser(const std::optional<std::string>& adresse) override;

private:
    std::function<WebKitNetworkSession*()> session_;
    std::chrono::milliseconds limite_;
};

// Whether the relay is this session's proxy: its loads that fail to reach it are the VPN's
// failures, not the site's.
bool relaisPose(WebKitNetworkSession* session);

}  // namespace sorvenia
