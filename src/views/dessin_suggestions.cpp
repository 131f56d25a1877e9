/*
 * Paints the suggestion list from a scene value: a rounded panel, then row by row the highlight,
 * the icon and one line of text. Row, icon and text rectangles come from the `suggestions`
 * geometry functions, which need only the row index and the panel width. Nothing is kept between
 * calls.
 */
#include "views/dessin_suggestions.hpp"

#include <pangomm/attrlist.h>
#include <pangomm/layout.h>

#include "settings/da.hpp"
#include "views/icones.hpp"
#include "views/logique/geometrie_suggestions.hpp"
#include "views/peinture.hpp"

namespace sorvenia {

namespace {

using peinture::Graisse;
constexpr int tailleSymbole = 14;
constexpr int tailleIconeSite = 16;
constexpr double opaciteSecondaire = 0.6;

// Multiplying by 257 stretches 8-bit components to Pango's 16 bits: 255 becomes 65535. `debut` and
// `fin` are byte offsets into the UTF-8 text, not character counts.
Pango::Attribute couleurPango(const Couleur& c, unsigned debut, unsigned fin) {
    auto a = Pango::Attribute::create_attr_foreground(static_cast<guint16>(c.r * 257), static_cast<guint16>(c.g * 257),
                                                      static_cast<guint16>(c.b * 257));
    a.set_start_index(debut);
    a.set_end_index(fin);
    return a;
}

// One line, title then dimmed detail, cut at the tail to the zone's width. Set as text,
// never as markup; the base direction stays left to right whatever the page's title holds.
void dessinerTexte(const Cairo::RefPtr<Cairo::Context>& cr, const SceneSuggestions& s, const LigneSuggestion& l,
                   const Rectangle& zone, const Glib::ustring& famille) {
    const auto t = suggestions::texteLigne(l);
    if (t.texte.empty() || zone.largeur <= 0) return;
    auto layout = s.pango ? Pango::Layout::create(s.pango) : Pango::Layout::create(cr);
    layout->set_auto_dir(false);
    // Line breaks inside a title stay in the one paragraph instead of starting a second line.
    layout->set_single_paragraph_mode(true);
    layout->set_font_description(peinture::police(famille, 13, Graisse::normale));
    layout->set_text(t.texte);
    Pango::AttrList attributs;
    // For a 20-byte text whose detail starts at byte 12, the title's colour covers bytes 0 to 12
    // and the detail's colour and smaller size cover 12 to 20. Without a detail the title's range
    // takes the whole text.
    auto titre = couleurPango(DA::brume, 0, static_cast<unsigned>(t.debutDetail));
    attributs.insert(titre);
    if (t.debutDetail < t.texte.size()) {
        auto taille = Pango::Attribute::create_attr_size_absolute(12 * PANGO_SCALE);
        taille.set_start_index(static_cast<unsigned>(t.debutDetail));
        taille.set_end_index(static_cast<unsigned>(t.texte.size()));
        attributs.insert(taille);
        auto detail = couleurPango(DA::eteint, static_cast<unsigned>(t.debutDetail),
                                   static_cast<unsigned>(t.texte.size()));
        attributs.insert(detail);
    }
    layout->set_attributes(attributs);
    // Pango counts in 1024ths of a unit, so a zone of 200 becomes 204800. The ellipsis depends on
    // this width being set.
    layout->set_width(static_cast<int>(zone.largeur * PANGO_SCALE));
    layout->set_ellipsize(Pango::EllipsizeMode::END);
    cr->save();
    cr->rectangle(zone.x, zone.y - 4, zone.largeur, zone.hauteur + 8);  // never beyond its row
    cr->clip();
    peinture::couleur(cr, DA::brume);
    // Must follow the clip, which clears the current path and with it the current point. The point
    // is the layout's top left corner, not its baseline.
    cr->move_to(zone.x, zone.y);
    layout->show_in_cairo_context(cr);
    cr->restore();
}

}  // namespace

void dessinerSuggestions(const Cairo::RefPtr<Cairo::Context>& cr, const SceneSuggestions& s) {
    const Glib::ustring famille = peinture::famille(s.pango);
    cr->save();
    // The half-unit inset puts the 1-wide border wholly inside the panel, instead of half cut off
    // at its edge.
    peinture::arrondi(cr, Rectangle{0, 0, s.largeur, s.hauteur}.retreci(0.5, 0.5), 12);
    peinture::couleur(cr, DA::fond);
    cr->fill_preserve();
    peinture::couleur(cr, DA::filet);
    cr->set_line_width(1);
    cr->stroke();

    for (std::size_t i = 0; i < s.lignes.size(); ++i) {
        const Rectangle r = suggestions::ligne(i, s.largeur);
        // The comparison is signed, so a negative `choix` highlights no row.
        if (static_cast<int>(i) == s.choix) {
            peinture::arrondi(cr, r, 8);
            peinture::couleur(cr, DA::survol);
            cr->fill();
            peinture::remplir(cr, suggestions::barre(r), s.teintes.braise);
        }
        if (s.icones && s.lignes[i].icone) {
            s.icones->dessiner(cr, s.lignes[i].icone, suggestions::symbole(r), tailleIconeSite, s.echelle);
        } else if (s.icones) {
            // The first row is what the typed text itself does: its symbol at full strength.
            cr->push_group();
            // Drawn into a group, so that the opacity applies once to the finished symbol and
            // overlapping strokes do not show through each other.
            s.icones->dessiner(cr, s.lignes[i].symbole, suggestions::symbole(r), tailleSymbole, DA::brume, s.echelle);
            cr->pop_group_to_source();
            cr->paint_with_alpha(i == 0 ? 1.0 : opaciteSecondaire);
        }
        dessinerTexte(cr, s, s.lignes[i], suggestions::zoneTexte(r), famille);
    }
    cr->restore();
}

}  // namespace sorvenia
