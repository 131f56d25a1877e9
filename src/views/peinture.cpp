/*
 * Wraps the cairo and Pango steps needed to fill shapes and draw single lines of text. arrondi()
 * and ovale() only extend the path and leave painting to the caller, while remplir() and the text
 * functions paint at once. Measuring and drawing both build their layout in disposer(), so a width
 * from largeur() suits texte() when both get the same context and font.
 */
#include "views/peinture.hpp"

#include <algorithm>
#include <cmath>

#include <pangomm/layout.h>

namespace sorvenia::peinture {

void couleur(const Cairo::RefPtr<Cairo::Context>& cr, const Couleur& c, double alpha) {
    cr->set_source_rgba(c.rouge(), c.vert(), c.bleu(), alpha);
}

// Call it with no path pending: fill() paints the whole current path, then clears it. The source
// colour stays changed afterwards.
void remplir(const Cairo::RefPtr<Cairo::Context>& cr, const Rectangle& r, const Couleur& c, double alpha) {
    cr->rectangle(r.x, r.y, r.largeur, r.hauteur);
    couleur(cr, c, alpha);
    cr->fill();
}

void arrondi(const Cairo::RefPtr<Cairo::Context>& cr, const Rectangle& r, double rayon) {
    // The radius is held to half the shorter side: 50 on a 100 by 20 rectangle becomes 10, giving
    // round ends. A negative size gives 0.
    const double k = std::max(0.0, std::min({rayon, r.largeur / 2, r.hauteur / 2}));
    // Without this, cairo would join the current point to the first arc with a straight line.
    cr->begin_new_sub_path();
    cr->arc(r.maxX() - k, r.y + k, k, -M_PI / 2, 0);
    cr->arc(r.maxX() - k, r.maxY() - k, k, 0, M_PI / 2);
    cr->arc(r.x + k, r.maxY() - k, k, M_PI / 2, M_PI);
    cr->arc(r.x + k, r.y + k, k, M_PI, 3 * M_PI / 2);
    cr->close_path();
}

void ovale(const Cairo::RefPtr<Cairo::Context>& cr, const Rectangle& r) {
    // A zero scale cannot be inverted and would put the cairo context in an error state.
    if (r.vide()) return;
    cr->save();
    cr->translate(r.milieuX(), r.milieuY());
    cr->scale(r.largeur / 2, r.hauteur / 2);
    cr->begin_new_sub_path();
    cr->arc(0, 0, 1, 0, 2 * M_PI);
    // The path survives restore() but the scaling does not, so a later stroke keeps an even line
    // width.
    cr->restore();
}

Pango::FontDescription police(const Glib::ustring& famille, double taille, Graisse graisse) {
    Pango::FontDescription p;
    p.set_family(famille.empty() ? Glib::ustring("Sans") : famille);
    // Pango counts in 1/1024 of a unit, so 13 becomes 13312. An absolute size is not affected by
    // the font resolution.
    p.set_absolute_size(taille * PANGO_SCALE);
    p.set_weight(graisse == Graisse::legere    ? Pango::Weight::LIGHT
                 : graisse == Graisse::moyenne ? Pango::Weight::MEDIUM
                                               : Pango::Weight::NORMAL);
    return p;
}

Glib::ustring famille(const Glib::RefPtr<Pango::Context>& contexte) {
    Glib::ustring f = contexte ? contexte->get_font_description().get_family() : Glib::ustring{};
    return f.empty() ? Glib::ustring("Sans") : f;
}

namespace {

Glib::RefPtr<Pango::Layout> disposer(const Cairo::RefPtr<Cairo::Context>& cr,
                                     const Glib::RefPtr<Pango::Context>& contexte, const std::string& texte,
                                     const Pango::FontDescription& police) {
    // cr is used only when contexte is null, so largeur() can pass a null cr along with a real
    // contexte.
    auto l = contexte ? Pango::Layout::create(contexte) : Pango::Layout::create(cr);
    l->set_font_description(police);
    l->set_single_paragraph_mode(true);  // line breaks in a title stay on one line
    l->set_text(texte);
    return l;
}

void dessiner(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& l, const Couleur& c,
              double x, double y) {
    cr->save();
    // Set inside save() and restore(), so the caller's own source colour comes back after the
    // text.
    couleur(cr, c);
    cr->move_to(x, y);
    l->show_in_cairo_context(cr);
    cr->restore();
}

}  // namespace

double largeur(const Glib::RefPtr<Pango::Context>& contexte, const std::string& texte,
               const Pango::FontDescription& police) {
    Cairo::RefPtr<Cairo::Context> cr;
    if (!contexte) {
        // Measuring needs a font map and options only: a 1×1 surface gives the cairo defaults.
        cr = Cairo::Context::create(Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 1, 1));
    }
    auto l = disposer(cr, contexte, texte, police);
    int w = 0, h = 0;
    l->get_size(w, h);
    return static_cast<double>(w) / PANGO_SCALE;
}

void texte(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Context>& contexte,
           const std::string& texte, const Pango::FontDescription& police, const Couleur& c, double x, double y) {
    if (texte.empty()) return;
    dessiner(cr, disposer(cr, contexte, texte, police), c, x, y);
}

void texteDans(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Context>& contexte,
               const std::string& texte, const Pango::FontDescription& police, const Couleur& c,
               const Rectangle& zone) {
    // A width of zero or less has to stop here, because Pango reads -1 as no limit and would draw
    // the text uncut.
    if (texte.empty() || zone.largeur <= 0) return;
    auto l = disposer(cr, contexte, texte, police);
    l->set_width(static_cast<int>(zone.largeur * PANGO_SCALE));
    // Takes effect only with the width set above. The zone's height is not used, so tall glyphs
    // are not clipped.
    l->set_ellipsize(Pango::EllipsizeMode::END);
    dessiner(cr, l, c, zone.x, zone.y);
}

}  // namespace sorvenia::peinture
