/*
 * Paints the bubble's layers in order: frame, accent dot, message, then the button if there is
 * one. The button's rectangle is worked out first, because the room left for the message depends
 * on it.
 */
#include "views/dessin_bulle.hpp"

#include "settings/da.hpp"
#include "views/logique/geometrie_bulle.hpp"
#include "views/peinture.hpp"

namespace sorvenia {

void dessinerBulle(const Cairo::RefPtr<Cairo::Context>& cr, const SceneBulle& s) {
    using peinture::Graisse;
    const Glib::ustring famille = peinture::famille(s.pango);
    // An empty title overrides any measured width; the rectangle then decides both the text zone
    // and whether a button is drawn.
    const Rectangle bouton = bulle::zoneAction(s.largeur, s.hauteur, s.action.empty() ? std::nullopt : s.largeurAction);
    cr->save();

    // Inset by half a unit so that the one-wide outline falls on whole pixels instead of
    // straddling two.
    peinture::arrondi(cr, Rectangle{0, 0, s.largeur, s.hauteur}.retreci(0.5, 0.5), 12);
    peinture::couleur(cr, DA::fond);
    cr->fill_preserve();
    peinture::couleur(cr, DA::filet);
    cr->set_line_width(1);
    cr->stroke();

    peinture::ovale(cr, bulle::marqueur(s.hauteur));
    peinture::couleur(cr, s.teintes.braise);
    cr->fill();

    peinture::texteDans(cr, s.pango, s.texte, peinture::police(famille, 13, Graisse::normale), DA::brume,
                        bulle::zoneTexte(s.largeur, s.hauteur, bouton));

    if (!bouton.vide()) {
        peinture::arrondi(cr, bouton, 8);
        peinture::couleur(cr, s.teintes.braise, 0.25);
        cr->fill();
        peinture::texteDans(cr, s.pango, s.action, peinture::police(famille, 13, Graisse::moyenne),
                            s.teintes.braiseClaire, bouton.retreci(11, 6));
    }
    cr->restore();
}

}  // namespace sorvenia
