#include "vpn/adresse_relais.hpp"

#include <glib.h>

namespace sorvenia::Vpn {

std::string AdresseRelais::hoteEtPort() const {
    const bool ipv6 = hote.find(':') != std::string::npos;
    return (ipv6 ? "[" + hote + "]" : hote) + ":" + std::to_string(port);
}

std::optional<AdresseRelais> lireAdresse(const std::string& adresse) {
    // GUri refuses ports above 65535 and gives -1 when none is written.
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return std::nullopt;
    const char* hote = g_uri_get_host(uri);
    const int port = g_uri_get_port(uri);
    std::optional<AdresseRelais> lue;
    if (hote && *hote && port >= 0 && port <= 65535) {
        lue = AdresseRelais{hote, static_cast<std::uint16_t>(port)};
    }
    g_uri_unref(uri);
    return lue;
}

}  // namespace sorvenia::Vpn
