#pragma once
// The browser's symbols ("globe", "gearshape", "shield.fill"…) and the symbolic icons of the
// desktop's theme that stand for them, in one table; and their drawing, tinted, with cairo.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include "settings/da.hpp"
#include "views/logique/rectangle.hpp"

namespace sorvenia {

// The theme icon for a symbol ("web-browser-symbolic" for "globe"); empty when unknown.
std::string_view nomIcone(std::string_view symbole);
// Every symbol the browser uses, with its theme icon.
std::span<const std::pair<std::string_view, std::string_view>> tableIcones();

class Icones {
public:
    // Finds the file of a theme icon for a size in pixels; empty when the theme has none.
    using Chercheur = std::function<std::string(const std::string& nom, int taille)>;

    explicit Icones(Chercheur chercheur);
    // The icon theme of the default display: needs GTK started.
    static Chercheur duTheme();

    // Draws the symbol's icon `taille` points square, every visible pixel in `couleur`
    // (its own colours and shading are replaced, its shape kept), centred in `boite`.
    // `echelle` is the display's scale factor, so the icon is rasterised at full resolution.
    // Draws nothing for an unknown symbol or a missing icon.
    void dessiner(const Cairo::RefPtr<Cairo::Context>& cr, std::string_view symbole, const Rectangle& boite,
                  int taille, const Couleur& couleur, int echelle = 1);

private:
    Cairo::RefPtr<Cairo::ImageSurface> image(std::string_view symbole, int taille, const Couleur& couleur,
                                             int echelle);

    Chercheur chercheur_;
    // Null entries remember icons that could not be found or read.
    std::map<std::string, Cairo::RefPtr<Cairo::ImageSurface>> cache_;
};

}  // namespace sorvenia
