/*
 * Turns a strip size, a tab count and a scroll offset into rectangles, then answers pointer
 * questions from those same rectangles, so that hit tests agree with the layout. The constructor
 * settles the tab width, whether the tabs overflow and the clamped offset; the methods derive the
 * rest on demand. They are all const: the scrolling ones return a new offset, which takes effect
 * once another Geometrie is built with it. A point is tried on the tabs first, then on the
 * buttons.
 */
#include "views/logique/geometrie_bandeau.hpp"

#include <algorithm>
#include <cmath>

namespace sorvenia::bandeau {

namespace {
constexpr double placePlus = 56;  // room kept at the right end for the "+" button
constexpr double minimum = 60;
constexpr double maximum = 232;
constexpr double hautOnglet = 6;
// While the tabs scroll: the left arrow's column, and from the band's end to the strip's
// right end the right arrow, "+" and the list button.
constexpr double placeFleche = 28;
constexpr double placeDroite = 94;
constexpr double ongletsParCran = 2;  // what one notch of the wheel scrolls
constexpr double tolerance = 1e-6;
}  // namespace

// The division comes before the bounds: 1000 wide with 5 tabs gives 864 / 5 = 172.8, while 20 tabs
// give 43.2, raised to 60.
double largeurOnglet(double largeurVue, std::size_t nombre) {
    if (nombre == 0) return 0;
    const double brut = (largeurVue - debut - placePlus) / static_cast<double>(nombre);
    return std::min(std::max(brut, minimum), maximum);
}

Geometrie::Geometrie(double largeurVue, double hauteurVue, std::size_t nombre, double decalage)
    : largeurVue_(largeurVue),
      hauteur_(hauteurVue),
      nombre_(nombre),
      largeur_(largeurOnglet(largeurVue, nombre)),
      deborde_(static_cast<double>(nombre) * minimum > largeurVue - debut - placePlus) {
    // Clamped in the body because decalageMax() reads the width and overflow members, which must
    // be set first.
    decalage_ = std::clamp(decalage, 0.0, decalageMax());
}

double Geometrie::decalageMax() const {
    if (!deborde_) return 0;
    // With 20 tabs in 1000, 20 × 60 − 798 = 402. Never negative, as std::clamp needs for its upper
    // bound.
    return std::max(0.0, static_cast<double>(nombre_) * largeur_ - vitre().largeur);
}

Rectangle Geometrie::vitre() const {
    if (!deborde_) return {debut, 0, static_cast<double>(nombre_) * largeur_, hauteur_};
    const double x = debut + placeFleche;
    return {x, 0, std::max(0.0, largeurVue_ - x - placeDroite), hauteur_};
}

Rectangle Geometrie::onglet(std::size_t i) const {
    return {vitre().x + static_cast<double>(i) * largeur_ - decalage_, hautOnglet, largeur_, hauteur_ - hautOnglet};
}

Rectangle Geometrie::plus() const {
    if (deborde_) return {largeurVue_ - 62, 9, 26, 26};
    return {debut + static_cast<double>(nombre_) * largeur_ + 6, 9, 26, 26};
}

Rectangle Geometrie::flecheGauche() const {
    if (!deborde_) return {};
    return {debut + 1, 9, 26, 26};
}

Rectangle Geometrie::flecheDroite() const {
    if (!deborde_) return {};
    return {largeurVue_ - placeDroite + 2, 9, 26, 26};
}

Rectangle Geometrie::liste() const {
    if (!deborde_) return {};
    return {largeurVue_ - 32, 9, 26, 26};
}

Plage Geometrie::visibles() const {
    if (nombre_ == 0 || largeur_ <= 0) return {};
    const double v = vitre().largeur;
    // Bounded while still a double, since converting a negative or too large value to std::size_t
    // is undefined. At offset 90, with tabs of 60 and a band of 798, floor(1.5) = 1 and ceil(14.8)
    // = 15, so tabs 1 to 14.
    const auto borne = [this](double n) { return std::min(static_cast<double>(nombre_), std::max(0.0, n)); };
    const auto premier = static_cast<std::size_t>(borne(std::floor(decalage_ / largeur_)));
    const auto fin = static_cast<std::size_t>(borne(std::ceil((decalage_ + v) / largeur_)));
    return {premier, std::max(premier, fin)};
}

bool Geometrie::entierementVisible(std::size_t i) const {
    if (i >= nombre_) return false;
    const Rectangle r = onglet(i), v = vitre();
    // The edges come from separate sums and products, so a tab flush with the band may be off by a
    // rounding error.
    return r.x >= v.x - tolerance && r.maxX() <= v.maxX() + tolerance;
}

// Tab 14 of width 60 spans 840 to 900; in a band of 798 at offset 0, the offset becomes 900 − 798
// = 102. An index past the last tab leaves the offset as it is.
double Geometrie::montrer(std::size_t i) const {
    if (i >= nombre_) return decalage_;
    const double gauche = static_cast<double>(i) * largeur_, droite = gauche + largeur_;
    double d = decalage_;
    if (droite - d > vitre().largeur) d = droite - vitre().largeur;
    if (gauche < d) d = gauche;  // a band narrower than a tab shows its start
    return std::clamp(d, 0.0, decalageMax());
}

double Geometrie::defiler(double delta) const { return std::clamp(decalage_ + delta, 0.0, decalageMax()); }

double Geometrie::pasFleche() const {
    if (largeur_ <= 0) return 0;
    // 798 / 2 / 60 = 6.65 gives 6 tabs, 360 points; a band under two tabs wide still moves by one.
    return std::max(1.0, std::floor(vitre().largeur / 2 / largeur_)) * largeur_;
}

double Geometrie::defilerMolette(double dx, double dy, bool enPoints) const {
    return defiler((dx + dy) * (enPoints ? 1.0 : ongletsParCran * largeur_));
}

int Geometrie::index(double x, double y) const {
    const Rectangle v = vitre();
    // Tabs scrolled past the band lie under the arrows and buttons, so they must not take a point
    // there.
    if (x < v.x || x >= v.maxX()) return surRien;
    const Plage p = visibles();
    for (std::size_t i = p.premier; i < p.fin; ++i)
        if (onglet(i).contient(x, y)) return static_cast<int>(i);
    return surRien;
}

Survol Geometrie::survolEn(double x, double y) const {
    const int i = index(x, y);
    if (i >= 0) return {i, boiteCroix(onglet(static_cast<std::size_t>(i))).contient(x, y)};
    // While the tabs fit, the arrows and the list are empty rectangles, which contain no point, so
    // no overflow test is needed.
    if (plus().contient(x, y)) return {surPlus, false};
    if (flecheGauche().contient(x, y)) return {surFlecheGauche, false};
    if (flecheDroite().contient(x, y)) return {surFlecheDroite, false};
    if (liste().contient(x, y)) return {surListe, false};
    return {surRien, false};
}

Clic Geometrie::pressionGauche(double x, double y, int actif, const Survol& survol) const {
    const int i = index(x, y);
    if (i >= 0) {
        const auto n = static_cast<std::size_t>(i);
        const bool saisissable = i == actif || i == survol.index;
        if (saisissable && boiteCroix(onglet(n)).contient(x, y)) return {Geste::fermer, n};
        return {Geste::activer, n};
    }
    if (plus().contient(x, y)) return {Geste::nouvelOnglet, 0};
    // An arrow at its end takes the press all the same: it never drags the window.
    if (flecheGauche().contient(x, y)) return {peutDefilerGauche() ? Geste::defilerGauche : Geste::rien, 0};
    if (flecheDroite().contient(x, y)) return {peutDefilerDroite() ? Geste::defilerDroite : Geste::rien, 0};
    if (liste().contient(x, y)) return {Geste::liste, 0};
    return {Geste::fenetre, 0};
}

Clic Geometrie::pressionMilieu(double x, double y) const {
    const int i = index(x, y);
    if (i < 0) return {};
    return {Geste::fermer, static_cast<std::size_t>(i)};
}

Rectangle boiteIcone(const Rectangle& o) { return {o.x + 12, o.milieuY() - 7, 14, 14}; }

Rectangle boiteCroix(const Rectangle& o) { return {o.maxX() - 28, o.milieuY() - 9, 18, 18}; }

bool croixVisible(const Rectangle& o, bool actif, bool survole) {
    return (actif || survole) && o.largeur > 90;
}

Rectangle zoneTitre(const Rectangle& o, bool avecCroix) {
    const Rectangle icone = boiteIcone(o);
    // 42 leaves 10 before the title and 4 between it and the cross: a 172.8-wide tab at 0 has its
    // title from 36 to 140.8 and its cross from 144.8.
    const double largeur = o.maxX() - icone.maxX() - (avecCroix ? 42 : 18);
    return {icone.maxX() + 10, o.milieuY() - 8, std::max(0.0, largeur), 17};
}

Rectangle fondSurvol(const Rectangle& o) { return o.retreci(3, 4).deplace(0, -1); }

Rectangle fondActif(const Rectangle& o) { return {o.x, o.y, o.largeur - 2, o.hauteur + 10}; }

// Starts 12 in and stops 12 short of the active background's right edge, itself 2 inside the tab.
Rectangle barreAccent(const Rectangle& o) { return {o.x + 12, o.y, o.largeur - 26, 2}; }

std::string_view symbole(std::string_view url) {
    if (url.find("/parametres.html") != std::string_view::npos) return "gearshape";
    if (url.find("/historique.html") != std::string_view::npos) return "clock.arrow.circlepath";
    return "globe";
}

double alphaRespiration(double secondes) { return std::sin(secondes * 4.5) * 0.3 + 0.35; }

}  // namespace sorvenia::bandeau
