#pragma once
// Text helpers of the history searches: lower-casing, search words, the title cut.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sorvenia::Texte {

// Trimmed at both ends of Unicode space separators and tabs; line breaks stay.
std::string rogner(const std::string& texte);

// Unicode lower case (root locale) of UTF-8 text; ill-formed bytes are kept as they are.
std::string minuscules(std::string_view texte);
// ASCII letters only, for schemes and host names.
std::string minusculesAscii(std::string texte);

// Lower-cased, split at U+0020 only, empty pieces dropped.
std::vector<std::string> mots(std::string_view texte);

// True when every word occurs in `cle` (already lower-cased).
bool correspond(std::string_view cle, const std::vector<std::string>& mots);

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD, as JSON output would
// write it; well-formed text comes back unchanged.
std::string utf8Valide(std::string texte);

// The first `maximum` grapheme clusters (what a user sees as characters) of UTF-8 text.
std::string couper(const std::string& texte, std::size_t maximum);

}  // namespace sorvenia::Texte
