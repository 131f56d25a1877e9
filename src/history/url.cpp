#include "history/url.hpp"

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

}  // namespace sorvenia::Url
