#pragma once
// Geometry and highlight of the suggestion list: rows of 34 under a 5-point margin, in the
// list's own coordinates; and the one line of text a row shows.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "views/logique/ligne_suggestion.hpp"
#include "views/logique/rectangle.hpp"

namespace sorvenia::suggestions {

inline constexpr double hauteurLigne = 34;
inline constexpr double marge = 5;
inline constexpr double ecart = 4;  // between the field and the list
inline constexpr const char* separateur = "  —  ";

// The list's frame in its parent: hung `ecart` under the field, exactly as wide.
Rectangle cadre(const Rectangle& champ, std::size_t lignes);
Rectangle ligne(std::size_t i, double largeurVue);
// The row under a point at height y: none above the first row or without rows; the bottom
// margin counts as the last row.
std::optional<std::size_t> ligneSous(double y, std::size_t lignes);
// The highlight moved by `pas` rows: stops at the last row; anything above the first is -1.
int deplacer(int choix, int pas, std::size_t lignes);

// Inside a row's rectangle: the accent bar of the highlighted row, the symbol, the text.
Rectangle barre(const Rectangle& ligne);
Rectangle symbole(const Rectangle& ligne);
Rectangle zoneTexte(const Rectangle& ligne);

// The row's text as drawn: the title, then the separator and the detail when there is one
// that differs from the title. `debutDetail` is where the dimmed part starts (bytes), or the
// text's length. Both parts come from pages: see `uneLigne`.
struct TexteLigne {
    std::string texte;
    std::size_t debutDetail = 0;
};
TexteLigne texteLigne(const LigneSuggestion& l);

// Untrusted text made fit for one plain line: ill-formed UTF-8 replaced, line breaks, tabs
// and other controls turned into spaces, direction overrides and isolates dropped (they would
// reorder what follows them), and cut, at a character boundary, to `maxOctets`.
std::string uneLigne(const std::string& texte, std::size_t maxOctets = 2048);

}  // namespace sorvenia::suggestions
