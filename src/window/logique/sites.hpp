#pragma once
// The home-site list as the home page stores it: sites, and folders of sites one level deep.
// Shared by the star, the address suggestions and the home page's commands.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sorvenia {

// Two addresses name the same site when their keys are equal: trimmed of white space, then of
// every '/' at both ends, then lower-cased. The scheme stays, so http and https differ.
std::string cle(std::string_view adresse);

// The key of an element's "url", or of "" when it has no string "url".
std::string cleElement(const nlohmann::json& element);

// The sites in order, folders flattened one level; elements that are not objects are skipped.
nlohmann::json sites(const nlohmann::json& liste);

}  // namespace sorvenia
