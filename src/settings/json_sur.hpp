#pragma once
// JSON from outside handled without throwing: text that came from outside (page titles, file
// contents) may hold invalid UTF-8, which the default serialiser rejects with an exception,
// and a message may hold any type where a member is expected.

#include <string>

#include <nlohmann/json.hpp>

namespace sorvenia {

// Compact when `indent` is negative; invalid UTF-8 becomes U+FFFD.
inline std::string versTexte(const nlohmann::json& valeur, int indent = -1) {
    return valeur.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The member `nom` of `objet`, when `objet` is an object that has one: what a message from
// outside holds may be of any type.
inline const nlohmann::json* membre(const nlohmann::json& objet, const char* nom) {
    if (!objet.is_object()) return nullptr;
    auto it = objet.find(nom);
    return it == objet.end() ? nullptr : &*it;
}

}  // namespace sorvenia
