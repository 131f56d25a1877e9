#pragma once
// The icon of a visited page as the internal pages ask for it:
// "sorvenia://icones/?page=<the page's address, encoded>&taille=<pixels>". The engine answers
// a PNG of that size, or fails (a 404 for the page's <img>) when it knows no icon.

#include <optional>
#include <string>
#include <string_view>

namespace sorvenia {

struct DemandeIcone {
    std::string page;  // decoded: an http or https address
    int taille = 32;   // the square's side, in pixels
    friend bool operator==(const DemandeIcone&, const DemandeIcone&) = default;
};

// Pixels an icon may be asked at: a 64-point tile on a display of scale 4.
inline constexpr int kTailleIconeMax = 256;

// Whether `adresse` asks for an icon at all, whatever its parameters say.
bool estAdresseIcone(std::string_view adresse, std::string_view schema);
// The request `adresse` makes; nothing when it is not one or is malformed (no page, a page
// that is not http or https, a size that is not a positive number). A size above the largest
// is taken as the largest.
std::optional<DemandeIcone> lireDemandeIcone(std::string_view adresse, std::string_view schema);

}  // namespace sorvenia
