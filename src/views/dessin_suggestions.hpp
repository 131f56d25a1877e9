#pragma once
// Painting of the suggestion list, apart from the widget so that it can be drawn into any
// cairo surface (tests read its pixels without a display).

#include <vector>

#include <cairomm/context.h>
#include <pangomm/context.h>

#include "settings/da.hpp"
#include "views/logique/ligne_suggestion.hpp"

namespace sorvenia {

class Icones;

struct SceneSuggestions {
    double largeur = 0;
    double hauteur = 0;
    std::vector<LigneSuggestion> lignes;
    int choix = -1;
    Glib::RefPtr<Pango::Context> pango;  // the widget's; null: cairo's defaults
    Icones* icones = nullptr;            // null: no symbols
    int echelle = 1;                     // display scale factor
    Teintes teintes;
};

void dessinerSuggestions(const Cairo::RefPtr<Cairo::Context>& cr, const SceneSuggestions& scene);

}  // namespace sorvenia
