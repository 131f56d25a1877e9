#pragma once
// The row of tabs at the top of a window, drawn by hand: one rounded tab per tab of the
// window, a "+" button after the last, and 80 points on the left for the window's own
// buttons. It is also the window's title bar: dragging its empty part moves the window and
// a double click there maximises or restores it.

#include <functional>
#include <vector>

#include <gtkmm/drawingarea.h>
#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/gesturedrag.h>

#include "views/bandeau_accessible.hpp"
#include "views/icones.hpp"
#include "views/logique/geometrie_bandeau.hpp"
#include "views/logique/tuile_onglet.hpp"

namespace sorvenia {

class Bandeau : public Gtk::DrawingArea {
public:
    Bandeau();
    ~Bandeau() override;

    // Reads the window's tabs, at every redraw and every pointer event. Left empty (no
    // window), the strip draws and handles nothing.
    std::function<std::vector<TuileOnglet>()> lire;
    // Redraws, and starts or stops the loading animation as the tabs now say, drawn or not.
    void redessiner();

    sigc::signal<void(std::size_t)> activer;  // left press on a tab
    sigc::signal<void(std::size_t)> fermer;   // press on the cross, or middle press on a tab
    sigc::signal<void()> nouvelOnglet;        // the "+" button

    // The pointer's entry points, in the strip's coordinates; the event controllers call them.
    void pointeur(double x, double y);
    void sortie();
    // `bouton`: 1 left, 2 middle; `nombre`: the click count.
    void pression(unsigned bouton, int nombre, double x, double y);

    const bandeau::Survol& survol() const { return survol_; }
    // Whether the loading animation runs.
    bool respire() const { return respiration_.connected(); }

protected:
    void size_allocate_vfunc(int largeur, int hauteur, int ligne) override;

private:
    void dessiner(const Cairo::RefPtr<Cairo::Context>& cr, int largeur, int hauteur);
    bool chargeEnCours() const;
    void majRespiration(bool chargeEnCours);
    bool souffler();
    bandeau::Geometrie geometrie(std::size_t nombre) const;
    void debutGlisser(double x, double y);
    void glisser(double dx, double dy);
    void basculerAgrandie();

    bandeau::Survol survol_;
    Icones icones_{Icones::duTheme()};
    Glib::RefPtr<Gtk::EventControllerMotion> mouvement_;
    Glib::RefPtr<Gtk::GestureClick> clic_;
    Glib::RefPtr<Gtk::GestureDrag> glisse_;
    bool glisseFenetre_ = false;  // the current drag started on the empty strip
    sigc::connection respiration_;
    BandeauAccessible accessible_{*this};  // the tabs for screen readers
};

}  // namespace sorvenia
