#pragma once
// Where everything goes in a window of a given size. Plain numbers, in the root view's
// coordinates (origin at the top left, y downwards).

#include <optional>

namespace sorvenia {

struct Cadre {
    double x = 0, y = 0, largeur = 0, hauteur = 0;
    friend bool operator==(const Cadre&, const Cadre&) = default;
};

// Which toolbar buttons are there and shown. The three on the left are always there.
struct BoutonsVisibles {
    bool reglages = true, historique = true, vpn = true, studio = false, etoile = true;
    bool telechargements = false;  // once there is a download to list
};

struct Disposition {
    Cadre bandeau, barre, zone;
    // The window's own buttons, in the strip's free left end, level with the tabs' content.
    Cadre fermer, reduire, agrandir;
    Cadre retour, avance, recharge;
    // Hidden buttons get no frame.
    std::optional<Cadre> reglages, historique, vpn, studio, etoile, telechargements;
    Cadre champ;
};

Disposition disposer(double largeur, double hauteur, const BoutonsVisibles& boutons);

}  // namespace sorvenia
