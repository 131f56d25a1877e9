#pragma once
// Typed or received text to the address to load: an address as it is, a name completed with
// a scheme, or a search with the chosen engine. Never empty.

#include <string>

namespace sorvenia {

class Reglages;

std::string resoudre(const std::string& texte, const Reglages& reglages);

}  // namespace sorvenia
