#pragma once
// Geometry of the tab strip: tab widths, rectangles, hit tests and the hover state, as plain
// functions of the strip's size, its number of tabs and how far they are scrolled. Tabs that
// do not fit at their narrowest scroll between two arrows, with "+" and the tab list button
// kept at the strip's right end.

#include <cstddef>
#include <string_view>

#include "views/logique/rectangle.hpp"

namespace sorvenia::bandeau {

inline constexpr double debut = 80;      // left area kept for the window's own buttons
inline constexpr int surPlus = -2;       // `survol` value: the pointer is over "+"
inline constexpr int surRien = -1;
inline constexpr int surFlecheGauche = -3;
inline constexpr int surFlecheDroite = -4;
inline constexpr int surListe = -5;      // the tab list button

// What the pointer is over: a tab index, `surPlus` or `surRien`; `surCroix` says whether it
// is over the hovered tab's close cross.
struct Survol {
    int index = surRien;
    bool surCroix = false;
    friend bool operator==(const Survol&, const Survol&) = default;
};

enum class Geste { rien, activer, fermer, nouvelOnglet, fenetre, defilerGauche, defilerDroite, liste };

// What a press does. `fenetre` means the empty strip: the caller drags or zooms the window.
struct Clic {
    Geste geste = Geste::rien;
    std::size_t index = 0;
    friend bool operator==(const Clic&, const Clic&) = default;
};

// Tabs at least partly in view: from `premier` to `fin` (excluded).
struct Plage {
    std::size_t premier = 0;
    std::size_t fin = 0;
    friend bool operator==(const Plage&, const Plage&) = default;
};

class Geometrie {
public:
    // `decalage`: how far the tabs are scrolled towards the last one, in points; brought
    // within 0…decalageMax().
    Geometrie(double largeurVue, double hauteurVue, std::size_t nombre, double decalage = 0);

    double largeur() const { return largeur_; }  // of one tab
    std::size_t nombre() const { return nombre_; }
    // The tabs do not fit at their narrowest: they scroll, the arrows and the list show.
    bool deborde() const { return deborde_; }
    double decalage() const { return decalage_; }
    double decalageMax() const;
    // The band the tabs show through; a tab's rectangle may lie partly or wholly outside it.
    Rectangle vitre() const;
    Rectangle onglet(std::size_t i) const;
    Rectangle plus() const;
    // Empty while the tabs fit.
    Rectangle flecheGauche() const;
    Rectangle flecheDroite() const;
    Rectangle liste() const;
    bool peutDefilerGauche() const { return decalage_ > 0; }
    bool peutDefilerDroite() const { return decalage_ < decalageMax(); }
    Plage visibles() const;
    bool entierementVisible(std::size_t i) const;
    // The offset that brings tab `i` whole into view, moving as little as it takes.
    double montrer(std::size_t i) const;
    // The offset after scrolling by `delta` points (positive: towards the last tab).
    double defiler(double delta) const;
    // What one press on an arrow scrolls: half the band, in whole tabs, one at least.
    double pasFleche() const;
    // What the wheel scrolls: `crans` notches (or, `enPoints`, points of a touchpad's
    // smooth scrolling), the vertical and horizontal ones alike, down and right towards the
    // last tab.
    double defilerMolette(double dx, double dy, bool enPoints) const;
    // The tab under the point, within the band, or -1.
    int index(double x, double y) const;

    Survol survolEn(double x, double y) const;
    // `actif`: index of the active tab, or -1. The cross takes the press on the active or
    // hovered tab even when it is too narrow to draw it.
    Clic pressionGauche(double x, double y, int actif, const Survol& survol) const;
    Clic pressionMilieu(double x, double y) const;

private:
    double largeurVue_;
    double hauteur_;
    std::size_t nombre_;
    double largeur_;
    bool deborde_;
    double decalage_ = 0;
};

// (W − 80 − 56) / n, kept within 60…232; 0 without tabs. Below 60 the tabs scroll.
double largeurOnglet(double largeurVue, std::size_t nombre);

Rectangle boiteIcone(const Rectangle& onglet);
Rectangle boiteCroix(const Rectangle& onglet);
bool croixVisible(const Rectangle& onglet, bool actif, bool survole);
Rectangle zoneTitre(const Rectangle& onglet, bool avecCroix);

// Background of a hovered (inactive) tab, and of the active one (its bottom corners hang
// below the strip so that it opens into the toolbar), and the active tab's accent bar.
Rectangle fondSurvol(const Rectangle& onglet);
Rectangle fondActif(const Rectangle& onglet);
Rectangle barreAccent(const Rectangle& onglet);

// The symbol shown for a tab's address: "gearshape", "clock.arrow.circlepath" or "globe".
std::string_view symbole(std::string_view url);

// Opacity of the loading disc at `secondes` since 1970: swings 0.05…0.65, about every 1.4 s.
double alphaRespiration(double secondes);

}  // namespace sorvenia::bandeau
