/*
 * Matches the address's first eleven characters against the scheme; the length test first keeps
 * the loop inside the text.
 */
#include "engine/logique/internes.hpp"

#include <glib.h>

namespace sorvenia {

bool estInterne(std::string_view adresse) {
    constexpr std::string_view schema = "sorvenia://";
    if (adresse.size() < schema.size()) return false;
    for (std::size_t i = 0; i < schema.size(); ++i) {
        if (g_ascii_tolower(adresse[i]) != schema[i]) return false;
    }
    return true;
}

}  // namespace sorvenia
