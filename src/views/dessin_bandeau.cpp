/*
 * Paints one frame of the tab strip from a scene value and keeps nothing between calls. The
 * geometry is rebuilt from the scene's size, tab count and scroll offset, and each tab, arrow and
 * button is placed from it. Backgrounds go down first, then the tabs inside a clip, then the
 * scroll controls and the new-tab button outside that clip. Within a tab the order is background,
 * icon, capture dot, title and cross, so a later layer covers an earlier one.
 */
#include "views/dessin_bandeau.hpp"

#include "settings/da.hpp"
#include "views/icones.hpp"
#include "views/peinture.hpp"

namespace sorvenia {

namespace {

using namespace bandeau;
using peinture::Graisse;

constexpr int tailleSymbole = 14;
constexpr int tailleIconeSite = 16;
constexpr double kTitreMinimal = 20;  // points

// Loading wins over the site's icon, which wins over the symbol chosen from the URL. The loading
// disc is plain cairo drawing, so it shows even without an icon store; the other two need one.
void dessinerIcone(const Cairo::RefPtr<Cairo::Context>& cr, const SceneBandeau& s, const TuileOnglet& t,
                   const Rectangle& boite) {
    if (t.charge) {
        // Negative insets grow the box: a 16-wide box gives an 18-wide pulsing halo here, and the
        // inset of 4 below an 8-wide steady core.
        peinture::ovale(cr, boite.retreci(-1, -1));
        peinture::couleur(cr, s.teintes.braise, alphaRespiration(s.secondes));
        cr->fill();
        peinture::ovale(cr, boite.retreci(4, 4));
        peinture::couleur(cr, s.teintes.braiseClaire);
        cr->fill();
    } else if (s.icones && t.icone) {
        s.icones->dessiner(cr, t.icone, boite, tailleIconeSite, s.echelle);
    } else if (s.icones) {
        s.icones->dessiner(cr, symbole(t.url), boite, tailleSymbole, DA::cendre, s.echelle);
    }
}

void dessinerOnglet(const Cairo::RefPtr<Cairo::Context>& cr, const SceneBandeau& s, const Geometrie& g,
                    std::size_t i, const Glib::ustring& famille) {
    const TuileOnglet& t = s.tuiles[i];
    const Rectangle r = g.onglet(i);
    // The same index also carries the button targets such as `surPlus`, so those constants must
    // stay outside the range of tab indexes.
    const bool survole = s.survol.index == static_cast<int>(i);

    // Tested before the hover: an active tab under the pointer keeps its own background.
    if (t.actif) {
        peinture::arrondi(cr, fondActif(r), 8);
        peinture::couleur(cr, DA::fond);
        cr->fill_preserve();
        peinture::couleur(cr, DA::filet);
        cr->set_line_width(1);
        cr->stroke();
        peinture::remplir(cr, barreAccent(r), s.teintes.braise);
    } else if (survole) {
        peinture::arrondi(cr, fondSurvol(r), 7);
        peinture::couleur(cr, DA::survol);
        cr->fill();
    }

    dessinerIcone(cr, s, t, boiteIcone(r));
    if (t.capture) {
        // A recording light on the icon's corner, ringed in the strip's colour to stand apart.
        const Rectangle i = boiteIcone(r);
        // With an icon box at x 100, y 12 and 16 wide, the dot covers 111 to 118 across and starts
        // at 11, so it overhangs the corner by 2 and 1. The ring below it is 10 wide.
        const Rectangle point{i.x + i.largeur - 5, i.y - 1, 7, 7};
        peinture::ovale(cr, point.retreci(-1.5, -1.5));
        peinture::couleur(cr, t.actif ? DA::fond : DA::nuit);
        cr->fill();
        peinture::ovale(cr, point);
        peinture::couleur(cr, DA::capture);
        cr->fill();
    }

    // One flag decides both the title's room and the drawing of the cross, so the two cannot
    // disagree.
    const bool croix = croixVisible(r, t.actif, survole);
    const Couleur couleurTitre = t.actif ? DA::brume : t.decharge ? DA::eteint : DA::cendre;
    // A title with no room for two letters would be a lone ellipsis: the icon says enough.
    if (const Rectangle zone = zoneTitre(r, croix); zone.largeur >= kTitreMinimal) {
        peinture::texteDans(cr, s.pango, t.titre,
                            peinture::police(famille, 12, t.actif ? Graisse::moyenne : Graisse::normale),
                            couleurTitre, zone);
    }

    if (croix) {
        const Rectangle c = boiteCroix(r);
        if (survole && s.survol.surCroix) {
            peinture::ovale(cr, c);
            peinture::couleur(cr, DA::filet);
            cr->fill();
        }
        peinture::texte(cr, s.pango, "×", peinture::police(famille, 14, Graisse::normale),
                        t.actif || s.survol.surCroix ? DA::brume : DA::cendre, c.x + 4.5, c.y - 1);
    }
}

// A chevron of two strokes in the middle of `boite`, pointing left, right or down.
enum class Pointe { gauche, droite, bas };
// Around a centre of (20, 20), the left chevron runs (22, 16), (18, 20), (22, 24), and the
// downward one (16, 18), (20, 22), (24, 18).
void chevron(const Cairo::RefPtr<Cairo::Context>& cr, const Rectangle& boite, Pointe pointe, const Couleur& c) {
    const double x = boite.milieuX(), y = boite.milieuY(), d = 4;
    switch (pointe) {
        case Pointe::gauche:
            cr->move_to(x + d / 2, y - d);
            cr->line_to(x - d / 2, y);
            cr->line_to(x + d / 2, y + d);
            break;
        case Pointe::droite:
            cr->move_to(x - d / 2, y - d);
            cr->line_to(x + d / 2, y);
            cr->line_to(x - d / 2, y + d);
            break;
        case Pointe::bas:
            cr->move_to(x - d, y - d / 2);
            cr->line_to(x, y + d / 2);
            cr->line_to(x + d, y - d / 2);
            break;
    }
    peinture::couleur(cr, c);
    cr->set_line_width(1.6);
    cr->set_line_cap(Cairo::Context::LineCap::ROUND);
    cr->set_line_join(Cairo::Context::LineJoin::ROUND);
    cr->stroke();
}

// An arrow with nowhere left to scroll is dimmed and ignores the hover, but keeps its place.
void bouton(const Cairo::RefPtr<Cairo::Context>& cr, const SceneBandeau& s, const Rectangle& boite, int cible,
            Pointe pointe, bool actif) {
    if (actif && s.survol.index == cible) {
        peinture::arrondi(cr, boite, 8);
        peinture::couleur(cr, DA::survol);
        cr->fill();
    }
    chevron(cr, boite, pointe, actif ? DA::brume : DA::eteint);
}

// The arrows on either side of the scrolling tabs and the tab list button, while the tabs
// do not fit.
void dessinerDefilement(const Cairo::RefPtr<Cairo::Context>& cr, const SceneBandeau& s, const Geometrie& g) {
    if (!g.deborde()) return;
    bouton(cr, s, g.flecheGauche(), surFlecheGauche, Pointe::gauche, g.peutDefilerGauche());
    bouton(cr, s, g.flecheDroite(), surFlecheDroite, Pointe::droite, g.peutDefilerDroite());
    bouton(cr, s, g.liste(), surListe, Pointe::bas, true);
}

}  // namespace

void dessinerBandeau(const Cairo::RefPtr<Cairo::Context>& cr, const SceneBandeau& s) {
    const Geometrie g(s.largeur, s.hauteur, s.tuiles.size(), s.decalage);
    const Glib::ustring famille = peinture::famille(s.pango);
    cr->save();
    peinture::remplir(cr, {0, 0, s.largeur, s.hauteur}, DA::nuit);
    // Laid before the tabs, so a tab that reaches the bottom edge covers it.
    peinture::remplir(cr, {0, s.hauteur - 1, s.largeur, 1}, DA::filet);

    // Only what shows through the band: the tabs scrolled out are cut at its edges.
    const Rectangle vitre = g.vitre();
    // A cairo clip can only shrink; this inner save is what lets the buttons after the tabs be
    // drawn outside the band.
    cr->save();
    cr->rectangle(vitre.x, 0, vitre.largeur, s.hauteur);
    cr->clip();
    const Plage visibles = g.visibles();
    // `fin` is excluded, so an empty range draws no tab.
    for (std::size_t i = visibles.premier; i < visibles.fin; ++i) dessinerOnglet(cr, s, g, i, famille);
    cr->restore();
    dessinerDefilement(cr, s, g);

    const Rectangle plus = g.plus();
    if (s.survol.index == surPlus) {
        peinture::arrondi(cr, plus, 8);
        peinture::couleur(cr, DA::survol);
        cr->fill();
    }
    peinture::texte(cr, s.pango, "+", peinture::police(famille, 17, Graisse::legere), DA::brume, plus.x + 7.5,
                    plus.y + 2);
    cr->restore();
}

}  // namespace sorvenia
