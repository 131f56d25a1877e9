#pragma once
// The browser's own pages, served under its private scheme.

#include <string>
#include <string_view>

namespace sorvenia {

inline const std::string accueil = "sorvenia://accueil/index.html";
inline const std::string pageParametres = "sorvenia://accueil/parametres.html";
inline const std::string pageHistorique = "sorvenia://accueil/historique.html";

// The scheme, its colon and both slashes are needed: "sorvenia:/x" is not ours.
inline bool estInterne(std::string_view adresse) { return adresse.starts_with("sorvenia://"); }

}  // namespace sorvenia
