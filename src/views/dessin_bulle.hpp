#pragma once
// Painting of the notice bubble, apart from the widget so that tests can draw it into an
// image surface.

#include <optional>
#include <string>

#include <cairomm/context.h>
#include <pangomm/context.h>

#include "settings/da.hpp"

namespace sorvenia {

struct SceneBulle {
    double largeur = 0;
    double hauteur = 46;
    std::string texte;
    std::string action;                   // empty: no button
    std::optional<double> largeurAction;  // the action title's measured width
    Glib::RefPtr<Pango::Context> pango;   // the widget's; null: cairo's defaults
    Teintes teintes;
};

void dessinerBulle(const Cairo::RefPtr<Cairo::Context>& cr, const SceneBulle& scene);

}  // namespace sorvenia
