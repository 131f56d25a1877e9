#include "window/logique/texte_dialogue.hpp"

#include <algorithm>

#include <glib.h>

namespace sorvenia {

namespace {

constexpr std::string_view kRemplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kPoints = "\xE2\x80\xA6";        // …

// Reads one code point at `i`; `longueur` is 0 for a byte that starts no valid sequence.
char32_t lire(std::string_view t, std::size_t i, std::size_t& longueur) {
    const auto o = static_cast<unsigned char>(t[i]);
    longueur = 0;
    std::size_t n;
    char32_t c;
    if (o < 0x80) {
        longueur = 1;
        return o;
    } else if (o >= 0xC2 && o <= 0xDF) {
        n = 2, c = o & 0x1F;
    } else if (o >= 0xE0 && o <= 0xEF) {
        n = 3, c = o & 0x0F;
    } else if (o >= 0xF0 && o <= 0xF4) {
        n = 4, c = o & 0x07;
    } else {
        return 0;
    }
    if (i + n > t.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto s = static_cast<unsigned char>(t[i + k]);
        if ((s & 0xC0) != 0x80) return 0;
        c = (c << 6) | (s & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    longueur = n;
    return c;
}

// Code points that belong to the character before them: cutting before one would change
// that character (an accent torn off, an emoji split from its modifier or joiner).
bool prolonge(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200C ||
           c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

}  // namespace

std::string couperTexteDialogue(std::string_view texte, LimitesTexte limites) {
    std::string sortie;
    sortie.reserve(std::min(texte.size(), limites.caracteres * 4 + kPoints.size()));
    std::size_t caracteres = 0, lignes = 1;
    std::size_t debutGroupe = 0;  // where in `sortie` the last whole character starts
    char32_t precedent = 0;
    for (std::size_t i = 0; i < texte.size();) {
        std::size_t n;
        const char32_t c = lire(texte, i, n);
        const bool ligne = c == U'\n';
        // Marks count as characters (a page could send an endless run of them) but are never
        // parted from the character they belong to, nor is what follows a joiner.
        const bool suite = n != 0 && (prolonge(c) || precedent == 0x200D);
        if (caracteres == limites.caracteres || (ligne && lignes == limites.lignes)) {
            if (suite) sortie.resize(debutGroupe);
            sortie.append(kPoints);
            return sortie;
        }
        if (!suite) debutGroupe = sortie.size();
        ++caracteres;
        if (ligne) ++lignes;
        if (n == 0) {
            sortie.append(kRemplacement);
            i += 1;
            precedent = 0xFFFD;
        } else {
            sortie.append(texte.substr(i, n));
            i += n;
            precedent = c;
        }
    }
    return sortie;
}

std::string origineDialogue(const std::optional<std::string>& adresse) {
    const std::string sansHote = "cette page";
    if (!adresse) return sansHote;
    GUri* uri = g_uri_parse(adresse->c_str(), G_URI_FLAGS_SCHEME_NORMALIZE, nullptr);
    if (!uri) return sansHote;
    std::string origine = sansHote;
    const char* hote = g_uri_get_host(uri);
    if (hote && *hote) {
        gchar* bas = g_ascii_strdown(hote, -1);  // host names are case-free
        const std::string h = bas;
        g_free(bas);
        origine = std::string(g_uri_get_scheme(uri)) + "://" +
                  (h.find(':') != std::string::npos ? "[" + h + "]" : h);
        const std::string schema = g_uri_get_scheme(uri);
        const int port = g_uri_get_port(uri);
        const bool propre = (port == 80 && (schema == "http" || schema == "ws")) ||
                            (port == 443 && (schema == "https" || schema == "wss"));
        if (port > 0 && !propre) origine += ":" + std::to_string(port);
    }
    g_uri_unref(uri);
    return origine;
}

}  // namespace sorvenia
