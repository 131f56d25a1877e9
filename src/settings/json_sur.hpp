#pragma once
// JSON to text without throwing: text that came from outside (page titles, file contents)
// may hold invalid UTF-8, which the default serialiser rejects with an exception.

#include <string>

#include <nlohmann/json.hpp>

namespace sorvenia {

// Compact when `indent` is negative; invalid UTF-8 becomes U+FFFD.
inline std::string versTexte(const nlohmann::json& valeur, int indent = -1) {
    return valeur.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace sorvenia
