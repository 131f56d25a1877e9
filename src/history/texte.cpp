/*
 * Prepares UTF-8 text for storing and searching, with ICU where ASCII rules are not enough. For a
 * search, `mots` lower-cases and splits the query, and `correspond` looks for each word in a key
 * that must already be in lower case. Trimming, validating and cutting work with byte offsets but
 * move by whole code points or clusters. `minuscules` and `couper` each keep one ICU object from
 * their first use on.
 */
#include "history/texte.hpp"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/ucasemap.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace sorvenia::Texte {

std::string minusculesAscii(std::string texte) {
    for (char& c : texte) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return texte;
}
namespace {

// Lets `minuscules` avoid ICU for plain ASCII, where shifting the letters A to Z gives the same
// result.
bool ascii(std::string_view texte) {
    for (unsigned char c : texte) {
        if (c >= 0x80) return false;
    }
    return true;
}

// Unicode space separators and the tab; line breaks stay.
bool blanc(UChar32 c) {
    // ICU's macros give a negative value for ill-formed bytes; these count as text, so trimming
    // stops at them.
    return c == 0x09 || (c >= 0 && u_charType(c) == U_SPACE_SEPARATOR);
}

}  // namespace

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
    // Going backwards stops at `debut`, so text made only of blanks ends with both offsets equal
    // and gives an empty string.
    while (fin > debut) {
        int32_t i = fin;
        UChar32 c;
        U8_PREV(octets, debut, i, c);
        if (!blanc(c)) break;
        fin = i;
    }
    return texte.substr(static_cast<std::size_t>(debut), static_cast<std::size_t>(fin - debut));
}

std::string minuscules(std::string_view texte) {
    if (ascii(texte)) {
        std::string resultat(texte);
        for (char& c : resultat) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return resultat;
    }
    UErrorCode erreur = U_ZERO_ERROR;
    // Opened once and kept for later calls. Without it, the ASCII loop at the end does the work.
    static UCaseMap* carte = ucasemap_open("", U_FOLD_CASE_DEFAULT, &erreur);
    if (carte) {
        // Lower case can grow a string (İ → i̇); retry once with the size asked for.
        std::string resultat(texte.size() + 16, '\0');
        for (int essai = 0; essai < 2; ++essai) {
            erreur = U_ZERO_ERROR;
            const int32_t n = ucasemap_utf8ToLower(carte, resultat.data(),
                                                   static_cast<int32_t>(resultat.size()),
                                                   texte.data(), static_cast<int32_t>(texte.size()),
                                                   &erreur);
            if (erreur == U_BUFFER_OVERFLOW_ERROR) {
                // On overflow ICU returns the full length it needs, so the second pass has room
                // for the whole result.
                resultat.resize(static_cast<std::size_t>(n));
                continue;
            }
            // A second pass fills the buffer exactly, with no room for a final zero; ICU reports
            // that as a warning, which counts as success here.
            if (U_SUCCESS(erreur)) {
                // Cuts off the unused end: "Éa" takes 3 bytes of a 19-byte buffer, and the other
                // 16 would stay as zeros.
                resultat.resize(static_cast<std::size_t>(n));
                return resultat;
            }
            break;
        }
    }
    std::string resultat(texte);
    for (char& c : resultat) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return resultat;
}

std::vector<std::string> mots(std::string_view texte) {
    const std::string bas = minuscules(texte);
    std::vector<std::string> resultat;
    std::size_t debut = 0;
    // For "a  b" with two spaces, the pieces are "a", an empty one that is dropped, and "b";
    // `debut` then passes the end and stops the loop.
    while (debut <= bas.size()) {
        std::size_t fin = bas.find(' ', debut);
        if (fin == std::string::npos) fin = bas.size();
        if (fin > debut) resultat.emplace_back(bas, debut, fin - debut);
        debut = fin + 1;
    }
    return resultat;
}

// With no words, as from an empty query, every key matches.
bool correspond(std::string_view cle, const std::vector<std::string>& mots) {
    for (const auto& mot : mots) {
        if (cle.find(mot) == std::string_view::npos) return false;
    }
    return true;
}

std::string utf8Valide(std::string texte) {
    const auto* octets = reinterpret_cast<const uint8_t*>(texte.data());
    const auto longueur = static_cast<int32_t>(texte.size());
    int32_t i = 0;
    bool valide = true;
    while (i < longueur && valide) {
        UChar32 c;
        U8_NEXT(octets, i, longueur, c);
        valide = c >= 0;
    }
    if (valide) return texte;
    std::string resultat;
    resultat.reserve(texte.size() + 8);
    for (i = 0; i < longueur;) {
        const int32_t debut = i;
        UChar32 c;
        // Moves `i` forward by at least one byte even on ill-formed input, so the loop ends; "a",
        // a stray 0xFF and "b" become "a", U+FFFD and "b".
        U8_NEXT(octets, i, longueur, c);
        if (c < 0) resultat += "\xEF\xBF\xBD";
        else resultat.append(texte, static_cast<std::size_t>(debut), static_cast<std::size_t>(i - debut));
    }
    return resultat;
}

std::string couper(const std::string& texte, std::size_t maximum) {
    if (texte.size() <= maximum) return texte;  // every cluster is at least one byte
    UErrorCode erreur = U_ZERO_ERROR;
    static std::unique_ptr<icu::BreakIterator> iterateur(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), erreur));
    if (!iterateur) return texte;
    erreur = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, texte.data(), static_cast<int64_t>(texte.size()), &erreur);
    if (U_FAILURE(erreur)) return texte;
    iterateur->setText(ut, erreur);
    std::string resultat = texte;
    if (U_SUCCESS(erreur)) {
        // Boundaries of a UTF-8 UText are byte offsets.
        int32_t position = iterateur->first();
        // With a maximum of 2, "éab" has boundaries at 0, 2 and 3, so 3 bytes are kept. Reaching
        // DONE means the text has fewer clusters than allowed and stays whole.
        for (std::size_t i = 0; i < maximum && position != icu::BreakIterator::DONE; ++i) {
            position = iterateur->next();
        }
        if (position != icu::BreakIterator::DONE) resultat.resize(static_cast<std::size_t>(position));
    }
    // Detach before the UText goes.
    UText vide = UTEXT_INITIALIZER;
    erreur = U_ZERO_ERROR;
    // The iterator outlives this call and would otherwise keep referring to the bytes of `texte`,
    // which belong to the caller.
    utext_openUChars(&vide, nullptr, 0, &erreur);
    iterateur->setText(&vide, erreur);
    utext_close(&vide);
    utext_close(ut);
    return resultat;
}

}  // namespace sorvenia::Texte
