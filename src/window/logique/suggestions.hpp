#pragma once
// The rows offered under the address field for the text being typed: first what the text
// itself leads to (an address or a web search), then up to three matching home sites, then
// the history's best matches, seven rows at most. Reads only memory: it runs on every key.

#include <string>
#include <vector>

#include "views/logique/ligne_suggestion.hpp"

namespace sorvenia {

class Historique;
class Reglages;
class RepliHttp;

// Empty when the text is empty once trimmed of spaces and tabs (the list then hides). The
// first row leads where opening the text would: over HTTP for a host `repli` knows answers
// only there.
std::vector<LigneSuggestion> proposerSuggestions(const std::string& texte, const Reglages& reglages,
                                                 Historique& historique, const RepliHttp* repli = nullptr);

}  // namespace sorvenia
