#include "vpn/adresse_relais.hpp"

#include <string_view>

#include <glib.h>

namespace sorvenia::Vpn {

std::string AdresseRelais::hoteEtPort() const {
    const bool ipv6 = hote.find(':') != std::string::npos;
    return (ipv6 ? "[" + hote + "]" : hote) + ":" + std::to_string(port);
}

namespace {

// GUri hands the host back decoded: an escaped "/", "@", "%" or space would then change what
// "host:port" means once written into the proxy's address, while the probe connects to
// something else. Only what a host may hold as written is kept (UTF-8 names included).
bool hoteEcrivable(std::string_view hote) {
    for (const unsigned char c : hote) {
        const bool permis = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == ':';
        if (!permis) return false;
    }
    return true;
}

}  // namespace

std::optional<AdresseRelais> lireAdresse(const std::string& adresse) {
    // GUri refuses ports above 65535 and gives -1 when none is written.
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return std::nullopt;
    const char* hote = g_uri_get_host(uri);
    const int port = g_uri_get_port(uri);
    std::optional<AdresseRelais> lue;
    // A ":" belongs only in an IPv6 literal; an escaped one in a name would make the brackets
    // of `hoteEtPort` wrap something that is not an address.
    const bool deuxPoints = hote && std::string_view(hote).find(':') != std::string_view::npos;
    if (hote && *hote && hoteEcrivable(hote) && (!deuxPoints || g_hostname_is_ip_address(hote)) && port >= 0 &&
        port <= 65535) {
        lue = AdresseRelais{hote, static_cast<std::uint16_t>(port)};
    }
    g_uri_unref(uri);
    return lue;
}

}  // namespace sorvenia::Vpn
