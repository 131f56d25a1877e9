/*
 * Recognises the internal addresses that ask for a page's icon and extracts the page and the pixel
 * size from them. Both public functions go through the same check of scheme and host; the full
 * reading then validates the path and each parameter, and gives up at the first fault.
 */
#include "engine/logique/adresse_icone.hpp"

#include <charconv>
#include <memory>

#include <glib.h>

namespace sorvenia {

namespace {

struct LibererUri {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};
struct LibererTable {
    void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};

// A page address long enough for any real one; longer is someone's test of our limits.
constexpr std::size_t kLongueurPageMax = 8192;

std::unique_ptr<GUri, LibererUri> lire(std::string_view adresse, std::string_view schema) {
    // c_str() below would end at a NUL, and only the part before it would be checked.
    if (adresse.find('\0') != std::string_view::npos) return nullptr;
    // The query stays encoded so that a %26 inside the page's address is not taken for the "&"
    // between parameters.
    std::unique_ptr<GUri, LibererUri> uri(
        g_uri_parse(std::string(adresse).c_str(), G_URI_FLAGS_ENCODED_QUERY, nullptr));
    if (!uri) return nullptr;
    const char* s = g_uri_get_scheme(uri.get());
    const char* h = g_uri_get_host(uri.get());
    if (!s || !h || g_ascii_strcasecmp(s, std::string(schema).c_str()) != 0 || std::string_view(h) != "icones") {
        return nullptr;
    }
    return uri;
}

bool pageWeb(const std::string& page) {
    if (page.empty() || page.size() > kLongueurPageMax) return false;
    // g_uri_parse refuses relative addresses, so the scheme read below is present.
    std::unique_ptr<GUri, LibererUri> uri(g_uri_parse(page.c_str(), G_URI_FLAGS_NONE, nullptr));
    if (!uri || !g_uri_get_host(uri.get())) return false;
    const char* s = g_uri_get_scheme(uri.get());
    return g_ascii_strcasecmp(s, "http") == 0 || g_ascii_strcasecmp(s, "https") == 0;
}

std::optional<int> taille(std::string_view texte) {
    // Six digits at most, which fits an int: "999999" parses and becomes 256, while "0", "-5" and
    // "32px" are refused below.
    if (texte.empty() || texte.size() > 6) return std::nullopt;
    int n = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
    if (erreur != std::errc{} || fin != texte.data() + texte.size() || n <= 0) return std::nullopt;
    return std::min(n, kTailleIconeMax);
}

}  // namespace

bool estAdresseIcone(std::string_view adresse, std::string_view schema) { return lire(adresse, schema) != nullptr; }

std::optional<DemandeIcone> lireDemandeIcone(std::string_view adresse, std::string_view schema) {
    auto uri = lire(adresse, schema);
    if (!uri) return std::nullopt;
    const char* chemin = g_uri_get_path(uri.get());
    if (chemin && *chemin && std::string_view(chemin) != "/") return std::nullopt;
    const char* requete = g_uri_get_query(uri.get());
    if (!requete) return std::nullopt;
    // Decoded once; a broken escape or an encoded NUL fails the whole request.
    std::unique_ptr<GHashTable, LibererTable> params(
        g_uri_parse_params(requete, -1, "&", G_URI_PARAMS_NONE, nullptr));
    if (!params) return std::nullopt;
    const auto* page = static_cast<const char*>(g_hash_table_lookup(params.get(), "page"));
    if (!page) return std::nullopt;
    // Copies the page out of the table, which frees its strings on return; 32 stands when "taille"
    // is absent.
    DemandeIcone d{page, 32};
    if (!pageWeb(d.page)) return std::nullopt;
    if (const auto* t = static_cast<const char*>(g_hash_table_lookup(params.get(), "taille"))) {
        const auto n = taille(t);
        // A size that is present but malformed fails the request instead of falling back to 32.
        if (!n) return std::nullopt;
        d.taille = *n;
    }
    return d;
}

}  // namespace sorvenia
