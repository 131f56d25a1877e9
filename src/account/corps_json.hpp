#pragma once
// The JSON bodies of the service's API, both ways, without any network: what a reply body
// gives the caller and what a request body becomes on the wire.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "interfaces/compte.hpp"

namespace sorvenia {

// Bounds on what a reply may hold: past them the body counts as no reply. Deep values would
// make every later copy or print of them recurse that deep.
inline constexpr std::size_t kTailleReponseMax = 4 * 1024 * 1024;
inline constexpr int kProfondeurReponseMax = 64;

// The status as given; the body only when it is a JSON object within the bounds.
ReponseCompte lireReponse(int statut, std::string_view corps);

// Compact JSON, or none when the value cannot be written (text that is not UTF-8).
std::optional<std::string> ecrireCorps(const nlohmann::json& corps);

}  // namespace sorvenia
