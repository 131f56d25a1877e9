#pragma once
// The content blocker's rule list, built from the shipped host list: one blocking rule per
// host, matching the host and its sub-domains over http and https, whatever the port.

#include <string>
#include <string_view>
#include <vector>

namespace sorvenia::Bloqueur {

inline constexpr const char* identifiant = "sorvenia-pubs";

// The hosts of a "pubs.txt" text, in order: one per line, trimmed of spaces and tabs;
// blank lines and lines starting with "#" are skipped.
std::vector<std::string> hotes(std::string_view texte);

// `texte` with every regular-expression special character preceded by a backslash.
std::string echapper(std::string_view texte);

// "^https?://([^/]*\.)?" + escaped host + "[:/]"
std::string filtre(std::string_view hote);

// The rule list as compact JSON text (an array, empty when there are no hosts).
std::string regles(const std::vector<std::string>& hotes);

}  // namespace sorvenia::Bloqueur
