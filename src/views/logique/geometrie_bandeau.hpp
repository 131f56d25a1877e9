#pragma once
// Geometry of the tab strip: tab widths, rectangles, hit tests and the hover state, as plain
// functions of the strip's size and its number of tabs.

#include <cstddef>
#include <string_view>

#include "views/logique/rectangle.hpp"

namespace sorvenia::bandeau {

inline constexpr double debut = 80;      // left area kept for the window's own buttons
inline constexpr int surPlus = -2;       // `survol` value: the pointer is over "+"
inline constexpr int surRien = -1;

// What the pointer is over: a tab index, `surPlus` or `surRien`; `surCroix` says whether it
// is over the hovered tab's close cross.
struct Survol {
    int index = surRien;
    bool surCroix = false;
    friend bool operator==(const Survol&, const Survol&) = default;
};

enum class Geste { rien, activer, fermer, nouvelOnglet, fenetre };

// What a press does. `fenetre` means the empty strip: the caller drags or zooms the window.
struct Clic {
    Geste geste = Geste::rien;
    std::size_t index = 0;
    friend bool operator==(const Clic&, const Clic&) = default;
};

class Geometrie {
public:
    Geometrie(double largeurVue, double hauteurVue, std::size_t nombre);

    double largeur() const { return largeur_; }  // of one tab
    std::size_t nombre() const { return nombre_; }
    Rectangle onglet(std::size_t i) const;
    Rectangle plus() const;
    // The first tab whose rectangle holds the point, or -1.
    int index(double x, double y) const;

    Survol survolEn(double x, double y) const;
    // `actif`: index of the active tab, or -1. The cross takes the press on the active or
    // hovered tab even when it is too narrow to draw it.
    Clic pressionGauche(double x, double y, int actif, const Survol& survol) const;
    Clic pressionMilieu(double x, double y) const;

private:
    double hauteur_;
    std::size_t nombre_;
    double largeur_;
};

// (W − 80 − 56) / n, kept within 60…232; 0 without tabs.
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
