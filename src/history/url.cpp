#include "history/url.hpp"

#include <algorithm>
#include <string_view>

#include <glib.h>

namespace sorvenia::Url {

std::optional<Parties> analyser(const std::string& texte) {
    for (unsigned char c : texte) {
        // This also rejects an embedded NUL, at which c_str() would otherwise end the text early.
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

namespace {

std::string sansWwwAvecPort(std::string hote, std::string_view schema, int port) {
    if (hote.starts_with("www.") && hote.size() > 4) hote.erase(0, 4);
    if (hote.find(':') != std::string::npos) hote = "[" + hote + "]";  // IPv6
    // The scheme's own port written out is the same site.
    if (port > 0 && !(port == 80 && schema == "http") && !(port == 443 && schema == "https")) {
        hote += ":" + std::to_string(port);
    }
    return hote;
}

// "scheme://host[:port]" followed by "/", "?", "#" or nothing, its host made of letters,
// digits, dots and hyphens: read here, as GUri would read it, for the history page asks it of
// every visit it shows. Anything else: none.
std::optional<std::string> siteSimple(std::string_view adresse) {
    // Only addresses written out in printable ASCII with whole escapes, as the engine gives
    // them: GUri refuses some others whole (a byte that is not UTF-8, a "%" not followed by
    // two hexadecimal digits), and it is the rule.
    for (std::size_t i = 0; i < adresse.size(); ++i) {
        const auto c = static_cast<unsigned char>(adresse[i]);
        if (c <= 0x20 || c >= 0x7f) return std::nullopt;
        if (c == '%' && (i + 2 >= adresse.size() || !g_ascii_isxdigit(adresse[i + 1]) ||
                         !g_ascii_isxdigit(adresse[i + 2]))) {
            return std::nullopt;
        }
    }
    const std::size_t fin = adresse.find("://");
    if (fin == std::string_view::npos || fin == 0 || !g_ascii_isalpha(adresse[0])) return std::nullopt;
    std::string schema(adresse.substr(0, fin));
    for (char& c : schema) {
        if (!g_ascii_isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        c = g_ascii_tolower(c);
    }
    std::string_view autorite = adresse.substr(fin + 3);
    autorite = autorite.substr(0, std::min(autorite.find_first_of("/?#"), autorite.size()));
    std::string_view port;
    if (const std::size_t deux = autorite.find(':'); deux != std::string_view::npos) {
        port = autorite.substr(deux + 1);
        autorite = autorite.substr(0, deux);
        if (port.empty() || port.size() > 4) return std::nullopt;
        for (char c : port) {
            if (!g_ascii_isdigit(c)) return std::nullopt;
        }
    }
    if (autorite.empty()) return std::nullopt;
    std::string hote;
    hote.reserve(autorite.size());
    for (char c : autorite) {
        if (!g_ascii_isalnum(c) && c != '.' && c != '-') return std::nullopt;
        hote += g_ascii_tolower(c);
    }
    return sansWwwAvecPort(std::move(hote), schema, port.empty() ? -1 : std::stoi(std::string(port)));
}

}  // namespace

std::string site(const std::string& adresse) {
    if (auto simple = siteSimple(adresse)) return std::move(*simple);
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (!uri) return {};
    std::string resultat;
    if (const char* h = g_uri_get_host(uri); h && *h) {
        resultat = h;
        for (char& c : resultat) c = g_ascii_tolower(c);
        std::string schema = g_uri_get_scheme(uri);
        for (char& c : schema) c = g_ascii_tolower(c);
        resultat = sansWwwAvecPort(std::move(resultat), schema, g_uri_get_port(uri));
    }
    g_uri_unref(uri);
    return resultat;
}

}  // namespace sorvenia::Url
