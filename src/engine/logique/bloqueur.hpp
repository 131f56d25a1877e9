#pragma once
// The content blocker's rule list, built from the shipped host list: one blocking rule per
// host, matching the host and its sub-domains over http and https, whatever the port.

#include <optional>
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
std::vector<std::vector<std::string>> lots(std::vector<std::string> hotes, std::size_t taille);

// `ligne` as the ASCII host name the engine can match: an internationalised name in its
// punycode form, lower case, without a final dot; nothing when it is not a host name.
std::optional<std::string> nomHote(std::string_view ligne);

// The hosts of a "pubs.txt" text, in order: one per line, trimmed of spaces and tabs, as
// `nomHote` gives them; blank lines, lines starting with "#" and lines that are not host
// names are skipped, so that one bad line never spoils the whole list.
std::vector<std::string> hotes(std::string_view texte);

// `texte` with every regular-expression special character preceded by a backslash.
std::string echapper(std::string_view texte);

// "^https?://([^/]*\.)?" + escaped host + "[:/]"
std::string filtre(std::string_view hote);

// The rule list as compact JSON text (an array, empty when there are no hosts).
std::string regles(const std::vector<std::string>& hotes);

}  // namespace sorvenia::Bloqueur
