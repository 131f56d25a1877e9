/*
 * Computes a window's frames from its size and the buttons shown, keeping no state. The strip and
 * the toolbar take fixed heights at the top and the zone gets the rest. Buttons are set from both
 * ends inwards, and the field takes the width left between them.
 */
#include "window/logique/disposition.hpp"

#include <algorithm>

namespace sorvenia {

namespace {
constexpr double kHautBandeau = 40, kHautBarre = 44;
constexpr double kBoutonY = 8, kBoutonL = 30, kBoutonH = 28;
// Three 20-point buttons 4 apart, centred on the tabs' middle line (y 23): they end at x 74,
// clear of the first tab at 80.
constexpr double kFenetreX = 6, kFenetreY = 13, kFenetreCote = 20, kFenetrePas = 24;
}

Disposition disposer(double W, double H, const BoutonsVisibles& boutons) {
    Disposition d;
    d.bandeau = {0, 0, W, kHautBandeau};
    d.barre = {0, kHautBandeau, W, kHautBarre};
    // The bars take 84 points, so a window 60 high gets a zone of height 0, not -24.
    d.zone = {0, kHautBandeau + kHautBarre, W, std::max(0.0, H - kHautBandeau - kHautBarre)};

    double xFenetre = kFenetreX;
    for (Cadre* c : {&d.fermer, &d.reduire, &d.agrandir}) {
        *c = {xFenetre, kFenetreY, kFenetreCote, kFenetreCote};
        xFenetre += kFenetrePas;
    }

    double x = 10;
    for (Cadre* c : {&d.retour, &d.avance, &d.recharge}) {
        *c = {x, kBoutonY, kBoutonL, kBoutonH};
        x += 32;
    }
    const double gauche = x;

    double droite = W - 10;
    const std::pair<bool, std::optional<Cadre>*> droits[] = {
        {boutons.reglages, &d.reglages},
        {boutons.historique, &d.historique},
        {boutons.vpn, &d.vpn},
        {boutons.studio, &d.studio},
        {boutons.telechargements, &d.telechargements},
    };
    // The first entry sits furthest right; a hidden button takes no room, so the next moves over.
    for (const auto& [visible, cadre] : droits) {
        if (!visible) continue;
        droite -= kBoutonL;
        *cadre = Cadre{droite, kBoutonY, kBoutonL, kBoutonH};
        droite -= 4;
    }

    // At W 1000 with the default buttons, gauche is 106 and droite 888: 888 - 106 - 12 - 34 leaves
    // 736.
    double largeur = droite - gauche - 12 - (boutons.etoile ? 34 : 0);
    largeur = std::max(0.0, largeur);
    d.champ = {gauche + 6, 7, largeur, 30};
    if (boutons.etoile) d.etoile = Cadre{d.champ.x + d.champ.largeur + 4, kBoutonY, kBoutonL, kBoutonH};
    return d;
}

}  // namespace sorvenia
