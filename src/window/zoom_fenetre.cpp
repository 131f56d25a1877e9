// The window's side of the zoom: the menu's commands, Ctrl+wheel over a page, and the address
// field's badge, which follows the active tab's site.

#include <cmath>
#include <cstdlib>

#include "window/fenetre.hpp"
#include "window/molette_zoom.hpp"

namespace sorvenia {

void Fenetre::zoomer(SensZoom sens) {
    if (auto* o = onglets_.actif()) onglets_.zoom().changer(*o, sens);
}

void Fenetre::observerZoom() {
    // The model and the field are ours: these connections go with us.
    onglets_.zoom().change.connect(sigc::mem_fun(*this, &Fenetre::majZoom));
    champ_.zoomRemis.connect([this] { zoomer(SensZoom::reel); });
    champ_.securiteTouchee.connect([this] { ouvrirPanneauSite(); });
}

void Fenetre::majZoom() {
    auto* o = onglets_.actif();
    const double niveau = o ? onglets_.zoom().niveau(*o) : 1.0;
    champ_.montrerZoom(std::abs(niveau - 1) < 1e-6 ? std::nullopt : std::optional(textePourcent(niveau)));
}

void Fenetre::ecouterMolette(VueWeb& vue) {
    auto* w = vue.widget();
    if (!w) return;
    ecouterMoletteZoom(*w, vivant_.garder([this, &vue](int pas) {
        // The wheel is over this view: its tab, whether active or not.
        auto* o = onglets_.onglet(vue);
        if (!o) return;
        for (int i = 0; i < std::abs(pas); ++i) onglets_.zoom().changer(*o, pas > 0 ? SensZoom::avant : SensZoom::arriere);
    }));
}

}  // namespace sorvenia
