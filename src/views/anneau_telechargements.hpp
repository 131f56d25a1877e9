#pragma once
// The toolbar's downloads symbol, with a ring around it drawn in the window's accent that
// fills as the downloads running progress together; no ring while none runs.

#include <optional>

#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>

#include "settings/da.hpp"

namespace sorvenia {

class AnneauTelechargements : public Gtk::Overlay {
public:
    AnneauTelechargements();
    // From 0 to 1; none hides the ring. Redraws only when it changes what is drawn.
    void montrer(std::optional<double> fraction, bool enCours);
    std::optional<double> fraction() const { return fraction_; }
    bool enCours() const { return enCours_; }
    Teintes teintes;

private:
    void dessiner(const Cairo::RefPtr<Cairo::Context>& cr, int largeur, int hauteur);
    Gtk::Image symbole_;
    Gtk::DrawingArea anneau_;
    std::optional<double> fraction_;
    bool enCours_ = false;
};

}  // namespace sorvenia
