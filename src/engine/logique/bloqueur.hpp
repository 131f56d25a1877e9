#pragma once
// The content blocker's rule list, built from the shipped host list: one blocking rule per
// host, matching the host and its sub-domains over http and https, whatever the port.

#include <string>
#include <string_view>
#include <vector>

namespace sorvenia::Bloqueur {

inline constexpr const char* identifiant = "sorvenia-pubs";

// The engine parses a rule list on the calling thread before compiling it in the
// background, about 10 ms per 1,000 rules: a long host list is cut into lists of this
// many rules, compiled one after the other, so the interface never stalls for long.
inline constexpr std::size_t reglesParListe = 4000;

// The identifier of list `rang` (from 0): "sorvenia-pubs", then "sorvenia-pubs-2", ...
std::string identifiantListe(std::size_t rang);

// `hotes` cut into consecutive runs of at most `taille` (at least one run, maybe empty).
std::vector<std::vector<std::string>> lots(const std::vector<std::string>& hotes, std::size_t taille);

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
