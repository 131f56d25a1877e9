#pragma once
// The browser's symbols ("globe", "gearshape", "shield.fill"…) and the icon names they ship
// under, in one table; and their drawing, tinted, with cairo. The symbols are PNGs drawn at build
// time and compiled into the program (tools/symboles): neither the views nor the toolkit's buttons
// read the desktop's theme for them, whose SVGs would bring an SVG renderer into the process.
// Sites' icons are drawn here too, in their own colours.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gdkmm/display.h>

#include "interfaces/icone_site.hpp"
#include "settings/da.hpp"
#include "views/logique/rectangle.hpp"

namespace sorvenia {

// The icon name a symbol ships under ("sorvenia-globe-symbolic" for "globe"); empty when unknown.
// Names of our own, so that a desktop theme's icon of the same name never stands in for it.
std::string_view nomIcone(std::string_view symbole);
// Every symbol the browser uses, with its icon name.
std::span<const std::pair<std::string_view, std::string_view>> tableIcones();

// Where the program's symbols sit among its resources, laid out as an icon theme.
inline constexpr std::string_view kRessourcesSymboles = "/fr/sorvenia/symboles";
// Makes the display's icon theme find the program's symbols by their names; once per display.
void poserSymboles(const Glib::RefPtr<Gdk::Display>& affichage);

class Icones {
public:
    // The resource path of an icon for a size in pixels; empty when none is shipped.
    using Chercheur = std::function<std::string(const std::string& nom, int pixels)>;

    explicit Icones(Chercheur chercheur);
    // The program's own resources: needs no display.
    static Chercheur duProgramme();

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
