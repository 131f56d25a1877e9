/*
 * Lays out the suggestion list and prepares the text its rows show. cadre() and ligne() build on
 * the same margin and row height, and ligneSous() inverts that layout to find the row at a height.
 * texteLigne() passes both parts of a row through uneLigne() before joining them.
 */
#include "views/logique/geometrie_suggestions.hpp"

#include <algorithm>
#include <cmath>

#include <unicode/utf8.h>

#include "history/texte.hpp"

namespace sorvenia::suggestions {

Rectangle cadre(const Rectangle& champ, std::size_t lignes) {
    return {champ.x, champ.maxY() + ecart, champ.largeur, hauteurLigne * static_cast<double>(lignes) + 2 * marge};
}

Rectangle ligne(std::size_t i, double largeurVue) {
    return {marge, marge + hauteurLigne * static_cast<double>(i), largeurVue - 2 * marge, hauteurLigne};
}

std::optional<std::size_t> ligneSous(double y, std::size_t lignes) {
    // Both tests guard the arithmetic below: a negative rank has no size_t value, and lignes - 1
    // would wrap around for an empty list.
    if (y < marge || lignes == 0) return std::nullopt;
    const double rang = std::floor((y - marge) / hauteurLigne);
    return std::min(lignes - 1, static_cast<std::size_t>(rang));
}

int deplacer(int choix, int pas, std::size_t lignes) {
    // Without rows the limit is -1, so the result is no highlight. From -1, a step of 1 reaches
    // row 0.
    const int nouveau = std::min(choix + pas, static_cast<int>(lignes) - 1);
    return nouveau < 0 ? -1 : nouveau;
}

Rectangle barre(const Rectangle& l) { return {l.x, l.y + 9, 2, l.hauteur - 18}; }
Rectangle symbole(const Rectangle& l) { return {l.x + 14, l.milieuY() - 7, 14, 14}; }
Rectangle zoneTexte(const Rectangle& l) { return {l.x + 40, l.milieuY() - 8, l.largeur - 52, 18}; }

TexteLigne texteLigne(const LigneSuggestion& l) {
    TexteLigne t;
    t.texte = uneLigne(l.titre);
    // Measured on the cleaned title, since cleaning can change its length in bytes.
    t.debutDetail = t.texte.size();
    if (!l.detail.empty() && l.detail != l.titre) t.texte += separateur + uneLigne(l.detail);
    return t;
}

namespace {

bool directionnel(UChar32 c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}
bool controle(UChar32 c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string uneLigne(const std::string& brut, std::size_t maxOctets) {
    const std::string texte = Texte::utf8Valide(brut);
    std::string resultat;
    resultat.reserve(std::min(texte.size(), maxOctets));
    const auto* octets = reinterpret_cast<const uint8_t*>(texte.data());
    const auto longueur = static_cast<int32_t>(texte.size());
    for (int32_t i = 0; i < longueur;) {
        const int32_t debut = i;
        UChar32 c;
        // Moves i past the whole character, which is why the loop has no increment of its own.
        U8_NEXT(octets, i, longueur, c);
        if (directionnel(c)) continue;
        const std::size_t taille = controle(c) ? 1 : static_cast<std::size_t>(i - debut);
        // Tested before appending, so a 3-byte character with 2 bytes left is dropped whole and
        // ends the text.
        if (resultat.size() + taille > maxOctets) break;
        if (controle(c)) resultat += ' ';
        else resultat.append(texte, static_cast<std::size_t>(debut), taille);
    }
    return resultat;
}

}  // namespace sorvenia::suggestions
