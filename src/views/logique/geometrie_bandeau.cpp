/*
 * Turns a strip size and a tab count into rectangles, hit tests and press results, and picks each
 * tab's symbol. Geometrie fixes one shared tab width when built, so a new size or count needs a
 * new object. index() finds the tab under a point, and the hover and press methods start from it,
 * turning to the "+" box only when no tab matches. The free functions place a tab's parts inside
 * the rectangle that onglet() returns.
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
}  // namespace

double largeurOnglet(double largeurVue, std::size_t nombre) {
    if (nombre == 0) return 0;
    const double brut = (largeurVue - debut - placePlus) / static_cast<double>(nombre);
    // With a width of 1000, 4 tabs get (1000 - 136) / 4 = 216 each. 20 tabs would get 43.2, are
    // raised to 60, and then run past the right edge.
    return std::min(std::max(brut, minimum), maximum);
}

Geometrie::Geometrie(double largeurVue, double hauteurVue, std::size_t nombre)
    : hauteur_(hauteurVue), nombre_(nombre), largeur_(largeurOnglet(largeurVue, nombre)) {}

Rectangle Geometrie::onglet(std::size_t i) const {
    return {debut + static_cast<double>(i) * largeur_, hautOnglet, largeur_, hauteur_ - hautOnglet};
}

Rectangle Geometrie::plus() const {
    return {debut + static_cast<double>(nombre_) * largeur_ + 6, 9, 26, 26};
}

int Geometrie::index(double x, double y) const {
    for (std::size_t i = 0; i < nombre_; ++i)
        if (onglet(i).contient(x, y)) return static_cast<int>(i);
    return surRien;
}

Survol Geometrie::survolEn(double x, double y) const {
    const int i = index(x, y);
    if (i < 0) return {plus().contient(x, y) ? surPlus : surRien, false};
    return {i, boiteCroix(onglet(static_cast<std::size_t>(i))).contient(x, y)};
}

Clic Geometrie::pressionGauche(double x, double y, int actif, const Survol& survol) const {
    const int i = index(x, y);
    if (i >= 0) {
        const auto n = static_cast<std::size_t>(i);
        // i is at least 0 here, so neither -1 nor surPlus can match it. On other tabs a press in
        // the cross area just activates the tab.
        const bool saisissable = i == actif || i == survol.index;
        if (saisissable && boiteCroix(onglet(n)).contient(x, y)) return {Geste::fermer, n};
        return {Geste::activer, n};
    }
    if (plus().contient(x, y)) return {Geste::nouvelOnglet, 0};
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
    // A 200-wide tab at x = 80 has its icon end at 106, so the title starts at 116. With a cross
    // it is 132 wide and ends at 248, 4 before the cross.
    const double largeur = o.maxX() - icone.maxX() - (avecCroix ? 42 : 18);
    return {icone.maxX() + 10, o.milieuY() - 8, std::max(0.0, largeur), 17};
}

Rectangle fondSurvol(const Rectangle& o) { return o.retreci(3, 4).deplace(0, -1); }

Rectangle fondActif(const Rectangle& o) { return {o.x, o.y, o.largeur - 2, o.hauteur + 10}; }

Rectangle barreAccent(const Rectangle& o) { return {o.x + 12, o.y, o.largeur - 26, 2}; }

std::string_view symbole(std::string_view url) {
    if (url.find("/parametres.html") != std::string_view::npos) return "gearshape";
    if (url.find("/historique.html") != std::string_view::npos) return "clock.arrow.circlepath";
    return "globe";
}

double alphaRespiration(double secondes) { return std::sin(secondes * 4.5) * 0.3 + 0.35; }

}  // namespace sorvenia::bandeau
