#pragma once
// The browser's symbols ("globe", "gearshape", "shield.fill"…) and the symbolic icons of the
// desktop's theme that stand for them, in one table; and their drawing, tinted, with cairo.
// Sites' icons are drawn here too, in their own colours.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include "interfaces/icone_site.hpp"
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

    // Draws a site's icon `taille` points square (its proportions kept), centred in `boite`.
    // Scaled once for each size and scale, then kept while the icon lives: a frame costs a
    // paint of those few pixels whatever the site sent.
    void dessiner(const Cairo::RefPtr<Cairo::Context>& cr, const IconeSite& icone, const Rectangle& boite, int taille,
                  int echelle = 1);

private:
    Cairo::RefPtr<Cairo::ImageSurface> image(const IconeSite& icone, int pixels, int echelle);
    Cairo::RefPtr<Cairo::ImageSurface> image(std::string_view symbole, int taille, const Couleur& couleur,
                                             int echelle);

    Chercheur chercheur_;
    // Null entries remember icons that could not be found or read.
    std::map<std::string, Cairo::RefPtr<Cairo::ImageSurface>> cache_;
    struct Reduite {
        std::weak_ptr<const ImageIcone> icone;
        int pixels = 0;
        Cairo::RefPtr<Cairo::ImageSurface> surface;
    };
    std::vector<Reduite> reduites_;  // the sites' icons, as last drawn
};

}  // namespace sorvenia
