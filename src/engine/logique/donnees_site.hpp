#pragma once
// Which of the engine's records of stored data belong to a site: the engine names each by the
// domain that keeps it (the registrable domain for cookies, the host otherwise).

#include <string>

namespace sorvenia {

// Whether the record named `nom` holds data of `hote`: the same name, or a domain `hote` is
// under ("www.exemple.fr" keeps its cookies under "exemple.fr"), case aside.
bool donneesDuSite(const std::string& nom, const std::string& hote);

}  // namespace sorvenia
