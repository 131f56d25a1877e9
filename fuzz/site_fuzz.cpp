// The site of an address: read by hand for the common forms, it must be what GUri reads, on
// any text.
#include <glib.h>

#include "commun.hpp"
#include "history/url.hpp"

using namespace sorvenia;

namespace {

// GUri's reading alone, for comparison.
std::string selonGUri(const std::string& adresse) {
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_ENCODED, nullptr);
    if (!uri) return {};
    std::string site;
    if (const char* h = g_uri_get_host(uri); h && *h) {
        site = h;
        for (char& c : site) c = g_ascii_tolower(c);
        if (site.starts_with("www.") && site.size() > 4) site.erase(0, 4);
        if (site.find(':') != std::string::npos) site = "[" + site + "]";
        std::string schema = g_uri_get_scheme(uri);
        for (char& c : schema) c = g_ascii_tolower(c);
        const int port = g_uri_get_port(uri);
        if (port > 0 && !(port == 80 && schema == "http") && !(port == 443 && schema == "https")) {
            site += ":" + std::to_string(port);
        }
    }
    g_uri_unref(uri);
    return site;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const std::string adresse = fuzz::texte(data, taille);
    if (adresse.find('\0') != std::string::npos) return 0;  // never in an address from the file
    VERIFIER(Url::site(adresse) == selonGUri(adresse));
    return 0;
}
