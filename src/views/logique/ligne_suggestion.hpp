#pragma once
// One row of the suggestion list under the address field.

#include <string>

#include "interfaces/icone_site.hpp"

namespace sorvenia {

struct LigneSuggestion {
    std::string titre;    // the main text
    std::string detail;   // an address shown dimmed after it; may be empty
    std::string url;      // what choosing the row opens
    std::string symbole;  // "magnifyingglass", "globe", "star" or "clock"
    IconeSite icone;      // the site's, drawn in place of the symbol when known
    friend bool operator==(const LigneSuggestion&, const LigneSuggestion&) = default;
};

}  // namespace sorvenia
