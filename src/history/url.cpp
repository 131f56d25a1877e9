#include "history/url.hpp"

#include <algorithm>

#include <glib.h>

namespace sorvenia::Url {

std::optional<Parties> analyser(const std::string& texte) {
    for (unsigned char c : texte) {
        if (c <= 0x20 || c == 0x7F) return std::nullopt;
    }
    GUri* uri = g_uri_parse(texte.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return std::nullopt;
    Parties parties;
    parties.schema = g_uri_get_scheme(uri);
    const char* hote = g_uri_get_host(uri);
    if (hote && *hote) parties.hote = hote;
    g_uri_unref(uri);
    return parties;
}

std::string sansIdentifiants(const std::string& adresse) {
    const std::size_t schema = adresse.find("://");
    if (schema == std::string::npos || schema == 0 || !g_ascii_isalpha(adresse[0])) return adresse;
    for (std::size_t i = 1; i < schema; ++i) {
        const char c = adresse[i];
        if (!g_ascii_isalnum(c) && c != '+' && c != '-' && c != '.') return adresse;
    }
    const std::size_t debut = schema + 3;
    // Browsers end the authority at a backslash as well.
    const std::size_t fin = std::min(adresse.find_first_of("/?#\\", debut), adresse.size());
    // The last '@': a password may hold an unescaped one.
    const std::size_t arobase = adresse.rfind('@', fin == 0 ? 0 : fin - 1);
    if (arobase == std::string::npos || arobase < debut) return adresse;
    return adresse.substr(0, debut) + adresse.substr(arobase + 1);
}

std::string site(const std::string& adresse) {
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return {};
    std::string resultat;
    if (const char* h = g_uri_get_host(uri); h && *h) {
        resultat = h;
        for (char& c : resultat) c = g_ascii_tolower(c);
        if (resultat.starts_with("www.") && resultat.size() > 4) resultat.erase(0, 4);
        if (resultat.find(':') != std::string::npos) resultat = "[" + resultat + "]";  // IPv6
        // The scheme's own port written out is the same site.
        const std::string schema = g_uri_get_scheme(uri);
        const int port = g_uri_get_port(uri);
        if (port > 0 && !(port == 80 && schema == "http") && !(port == 443 && schema == "https")) {
            resultat += ":" + std::to_string(port);
        }
    }
    g_uri_unref(uri);
    return resultat;
}

}  // namespace sorvenia::Url
