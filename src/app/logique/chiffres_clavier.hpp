#pragma once
// Layouts that put the digits on the shifted level of the top row (the French AZERTY types
// "&", "é", "\"", "'", "(", "-", "è", "_", "ç", "à" there unshifted) send Ctrl+1 as Ctrl+&, and
// GTK matches a shortcut by the key's value: Ctrl+1 … Ctrl+0 would never fire for their users.
// Each shortcut on a digit gets a twin on the unshifted key that carries that digit.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sorvenia {

// For each digit, the key names (as GDK names key values, "agrave") of the keys of the layout
// that type it shifted, read unshifted.
using TouchesChiffres = std::map<char, std::vector<std::string>>;

// `raccourcis` with, after them, the twin of each one that is modifiers and one digit; a twin
// that is in `pris` (every shortcut of the menus) or already given is left out, so Ctrl+- on
// the AZERTY "6" key stays the zoom. Shortcuts with Shift get none: the digit is Shift there.
std::vector<std::string> raccourcisAvecChiffres(const std::vector<std::string>& raccourcis,
                                                const TouchesChiffres& touches, const std::set<std::string>& pris);

}  // namespace sorvenia
