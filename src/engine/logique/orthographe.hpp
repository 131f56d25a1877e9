#pragma once
// The languages text fields are spell-checked in: French, the interface's, and the user's own
// from the locale, as the dictionaries name them ("fr_FR", "de_DE").

#include <string>
#include <vector>

namespace sorvenia {

// `nomsLocale`: the locale's language names, most specific first, as GLib lists them
// ("de_DE.UTF-8", "de_DE", "de", "C").
std::vector<std::string> languesOrthographe(const std::vector<std::string>& nomsLocale);

}  // namespace sorvenia
