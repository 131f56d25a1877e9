#pragma once
// Typed or received text to the address to load: an address as it is, a name completed with
// a scheme, or a search with the chosen engine. Never empty.

#include <string>

namespace sorvenia {

class Reglages;
class RepliHttp;

std::string resoudre(const std::string& texte, const Reglages& reglages);

// The same for text the user means to open now (typed, or given on the command line): a name
// without a scheme goes straight to "http://" for a host known to answer only there, and is
// otherwise marked in `repli` as allowed to fall back to it.
std::string resoudreSaisie(const std::string& texte, const Reglages& reglages, RepliHttp& repli);
// Where that text would lead, without marking anything: what a suggestion shows.
std::string resoudreSelonRepli(const std::string& texte, const Reglages& reglages, const RepliHttp& repli);

}  // namespace sorvenia
