#pragma once
// One row of the suggestion list under the address field.

#include <string>

namespace sorvenia {

struct LigneSuggestion {
    std::string titre;    // the main text
    std::string detail;   // an address shown dimmed after it; may be empty
    std::string url;      // what choosing the row opens
    std::string symbole;  // "magnifyingglass", "globe", "star" or "clock"
    friend bool operator==(const LigneSuggestion&, const LigneSuggestion&) = default;
};

}  // namespace sorvenia
