#pragma once
// Painting of the tab strip, apart from the widget so that it can be drawn into any cairo
// surface (tests read its pixels without a display).

#include <vector>

#include <cairomm/context.h>
#include <pangomm/context.h>

#include "settings/da.hpp"
#include "views/logique/geometrie_bandeau.hpp"
#include "views/logique/tuile_onglet.hpp"

namespace sorvenia {

class Icones;

struct SceneBandeau {
    double largeur = 0;
    double hauteur = 40;
    std::vector<TuileOnglet> tuiles;
    bandeau::Survol survol;
    double decalage = 0;                   // how far the tabs are scrolled
    double secondes = 0;                   // wall time, for the loading disc's pulse
    Glib::RefPtr<Pango::Context> pango;    // the widget's; null: cairo's defaults
    Icones* icones = nullptr;              // null: no symbols
    int echelle = 1;                       // display scale factor
    Teintes teintes;
};

void dessinerBandeau(const Cairo::RefPtr<Cairo::Context>& cr, const SceneBandeau& scene);

}  // namespace sorvenia
