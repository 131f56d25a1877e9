#pragma once
// The browser's own pages, served under its private scheme.

#include <string>
#include <string_view>

namespace sorvenia {

inline const std::string accueil = "sorvenia://accueil/index.html";
inline const std::string pageParametres = "sorvenia://accueil/parametres.html";
inline const std::string pageHistorique = "sorvenia://accueil/historique.html";

// The one test of an internal address, for the session, the toolbar and the bridge alike:
// the scheme "sorvenia" in any case (as URLs are read), its colon and both slashes;
// "sorvenia:/x" is not ours.
bool estInterne(std::string_view adresse);

}  // namespace sorvenia
