#pragma once
// The notice bubble: one line of text and an optional action button, faded in at the top
// right of the page area and faded out by itself after 5 s (9 s with a button) or when
// pressed. Created hidden; a new notice replaces the one on screen.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/drawingarea.h>
#include <gtkmm/gestureclick.h>

#include "interfaces/horloge.hpp"
#include "settings/da.hpp"
#include "views/logique/etat_bulle.hpp"
#include "views/logique/rectangle.hpp"

namespace sorvenia {

class Bulle : public Gtk::DrawingArea {
public:
    // The accent colours it draws with; the owner sets them and redraws.
    Teintes teintes;
    explicit Bulle(Horloge& horloge);

    // Shows a notice now. The width comes from the measured texts, capped by the parent's
    // width less 32 (768 without a parent); with a parent, the bubble places itself in its
    // top right corner and says so through `deplacee`.
    void montrer(const std::string& message, const std::string& titreAction = "",
                 std::function<void()> action = {});

    // Keeps the bubble 16 from the right of `parent` (the parent's bounds) and 98 from its
    // top, size unchanged. The window calls it on every layout.
    void placer(const Rectangle& parent);

    // The bubble's frame in its parent: where the window puts it.
    const Rectangle& cadre() const { return cadre_; }
    // Emitted when `cadre` changes.
    sigc::signal<void()> deplacee;

    // A press at (x, y), in the bubble's coordinates; the click gesture calls it.
    void pression(double x, double y);

    const EtatBulle& etat() const { return etat_; }
    Rectangle zoneAction() const;

private:
    void dessiner(const Cairo::RefPtr<Cairo::Context>& cr, int largeur, int hauteur);
    void suivreEtat();

    EtatBulle etat_;
    Rectangle cadre_;
    std::optional<double> largeurAction_;
    Glib::RefPtr<Gtk::GestureClick> clic_;
};

}  // namespace sorvenia
