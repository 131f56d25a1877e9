#pragma once
// The row of tabs at the top of a window, drawn by hand: one rounded tab per tab of the
// window, a "+" button after the last, and 80 points on the left for the window's own
// buttons. Tabs that do not fit scroll (the wheel, two arrows), the active one always brought
// into view, and a list button names them all. It is also the window's title bar: dragging
// its empty part moves the window and a double click there maximises or restores it.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <memory>

#include <gtkmm/drawingarea.h>
#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/eventcontrollerscroll.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/gesturedrag.h>

#include "settings/da.hpp"
#include "views/bandeau_accessible.hpp"
#include "views/icones.hpp"
#include "views/liste_onglets.hpp"
#include "views/logique/geometrie_bandeau.hpp"
#include "views/logique/tuile_onglet.hpp"

namespace sorvenia {

class Bandeau : public Gtk::DrawingArea {
public:
    // The accent colours it draws with; the owner sets them and redraws.
    Teintes teintes;
    Bandeau();
    ~Bandeau() override;

    // Reads the window's tabs, at every redraw and every pointer event. Left empty (no
    // window), the strip draws and handles nothing.
    std::function<std::vector<TuileOnglet>()> lire;
    // Reads the window's tab at an index, for a change of that tab alone. Left empty, such a
    // change reads every tab.
    std::function<TuileOnglet(std::size_t)> lireOnglet;
    // Redraws, and starts or stops the loading animation as the tabs now say, drawn or not.
    void redessiner();
    // The same after a change of the tab at `i` alone (its title, address, loading): only
    // that tab is read again and its stand-in for screen readers updated.
    void redessinerOnglet(std::size_t i);
    // The tab at `i` became the active one: it and the one active before are read again.
    void activerOnglet(std::size_t i);
    // A tab came in at `i`, went from `i`, or moved from `de` to `vers`: the tabs whose place
    // changed are read again.
    void insererOnglet(std::size_t i);
    void retirerOnglet(std::size_t i);
    void deplacerOnglet(std::size_t de, std::size_t vers);
    // How many tabs were read outside drawing (tests tell a change of one tab from a full
    // refresh by it).
    std::size_t tuilesLues() const { return tuilesLues_; }

    sigc::signal<void(std::size_t)> activer;  // left press on a tab
    sigc::signal<void(std::size_t)> fermer;   // press on the cross, or middle press on a tab
    sigc::signal<void()> nouvelOnglet;        // the "+" button

    // The pointer's entry points, in the strip's coordinates; the event controllers call them.
    void pointeur(double x, double y);
    void sortie();
    // `bouton`: 1 left, 2 middle; `nombre`: the click count.
    void pression(unsigned bouton, int nombre, double x, double y);

    // The scrolling tabs: how far they are scrolled, and a scroll by `delta` points towards
    // the last tab (the arrows and the wheel come here).
    double decalage() const { return decalage_; }
    void defiler(double delta);
    // The wheel: notches, or points of a touchpad's smooth scrolling. False: nothing to scroll.
    bool molette(double dx, double dy, bool enPoints);
    // "Tous les onglets", opened under its button; made on first use.
    void ouvrirListe();
    ListeOnglets* liste() { return liste_.get(); }

    const bandeau::Survol& survol() const { return survol_; }
    // Whether an arrow held down scrolls on.
    bool defileEnContinu() const { return maintien_.connected(); }
    // Whether the loading animation runs.
    bool respire() const { return respiration_.connected(); }

protected:
    void size_allocate_vfunc(int largeur, int hauteur, int ligne) override;

private:
    void dessiner(const Cairo::RefPtr<Cairo::Context>& cr, int largeur, int hauteur);
    bool chargeEnCours() const;
    // `tuile`, read again, is the tab at `i`.
    void relu(std::size_t i, const TuileOnglet& tuile);
    // Reads the tabs from `debut` to `fin` (excluded) again, after their places changed.
    void relire(std::size_t debut, std::size_t fin);
    // Whether one tab can be read alone.
    bool lecturePartielle() const { return lire && lireOnglet; }
    void suivreRespiration();
    void majRespiration(bool chargeEnCours);
    bool souffler();
    bandeau::Geometrie geometrie(std::size_t nombre) const;
    void debutGlisser(double x, double y);
    void glisser(double dx, double dy);
    void basculerAgrandie();
    // Brings the active tab into view when it is another one than last brought, or always
    // (`toujours`: the strip's width changed). Keeps the offset within its ends.
    void suivreActif(bool toujours = false);
    // The offset changed: redraw, move the stand-ins, and find what the pointer is over now.
    void decalageChange();
    void detacherListe();
    // An arrow held down scrolls on, a tab at a time, after a first step and a pause.
    void tenirFleche(int sens);
    bool repeterFleche();
    // While the tab list is open, it follows the tabs that come, go or move.
    void relireListe();

    bandeau::Survol survol_;
    Icones icones_{Icones::duProgramme()};
    Glib::RefPtr<Gtk::EventControllerMotion> mouvement_;
    Glib::RefPtr<Gtk::GestureClick> clic_;
    Glib::RefPtr<Gtk::GestureDrag> glisse_;
    Glib::RefPtr<Gtk::EventControllerScroll> roulette_;
    bool glisseFenetre_ = false;  // the current drag started on the empty strip
    double decalage_ = 0;
    std::optional<std::size_t> actifMontre_;  // the active tab last brought into view
    int largeurAllouee_ = 0;
    std::optional<std::pair<double, double>> pointeur_;  // where the pointer is over the strip
    std::unique_ptr<ListeOnglets> liste_;
    sigc::connection respiration_;
    sigc::connection maintien_;  // an arrow held down
    int sensMaintien_ = 0;
    // As last read outside drawing: which tabs load, which one is active.
    std::vector<bool> charges_;
    std::optional<std::size_t> actif_;
    std::size_t tuilesLues_ = 0;
    BandeauAccessible accessible_{*this};  // the tabs for screen readers
};

}  // namespace sorvenia
