#include "history/resolution.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "history/url.hpp"
#include "settings/reglages.hpp"

namespace sorvenia {
namespace {

// Unicode space separators and the tab; line breaks stay.
bool blanc(UChar32 c) {
    return c == 0x09 || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR);
}

std::string rogner(const std::string& texte) {
    const auto* octets = reinterpret_cast<const uint8_t*>(texte.data());
    const auto longueur = static_cast<int32_t>(texte.size());
    int32_t debut = 0;
    while (debut < longueur) {
        int32_t i = debut;
        UChar32 c;
        U8_NEXT(octets, i, longueur, c);
        if (!blanc(c)) break;
        debut = i;
    }
    int32_t fin = longueur;
    while (fin > debut) {
        int32_t i = fin;
        UChar32 c;
        U8_PREV(octets, debut, i, c);
        if (!blanc(c)) break;
        fin = i;
    }
    return texte.substr(static_cast<std::size_t>(debut), static_cast<std::size_t>(fin - debut));
}

std::string minuscules(std::string texte) {
    for (char& c : texte) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return texte;
}

}  // namespace

std::string resoudre(const std::string& texte, const Reglages& reglages) {
    const std::string s = rogner(texte);

    if (const auto url = Url::analyser(s)) {
        const std::string schema = minuscules(url->schema);
        if (schema == "http" || schema == "https" || schema == "file") {
            if (url->hote || schema == "file") return s;
        }
    }
    if (s.find(' ') != std::string::npos) return reglages.recherche(s);

    const auto candidat = Url::analyser("http://" + s);
    if (!candidat || !candidat->hote) return reglages.recherche(s);
    if (*candidat->hote == "localhost") return "http://" + s;
    if (candidat->hote->find('.') != std::string::npos) return "https://" + s;
    return reglages.recherche(s);
}

}  // namespace sorvenia
