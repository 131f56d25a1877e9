#pragma once
// A rectangle in a view's own coordinates: origin at the top left, y growing downwards.

namespace sorvenia {

struct Rectangle {
    double x = 0, y = 0, largeur = 0, hauteur = 0;

    double maxX() const { return x + largeur; }
    double maxY() const { return y + hauteur; }
    double milieuX() const { return x + largeur / 2; }
    double milieuY() const { return y + hauteur / 2; }
    bool vide() const { return largeur <= 0 || hauteur <= 0; }

    // Half-open on the far edges, so two rectangles side by side never both hold a point.
    bool contient(double px, double py) const {
        return px >= x && px < maxX() && py >= y && py < maxY();
    }
    // Shrinks by dx on the left and right and by dy at the top and bottom (negative grows).
    Rectangle retreci(double dx, double dy) const {
        return {x + dx, y + dy, largeur - 2 * dx, hauteur - 2 * dy};
    }
    Rectangle deplace(double dx, double dy) const { return {x + dx, y + dy, largeur, hauteur}; }

    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace sorvenia
