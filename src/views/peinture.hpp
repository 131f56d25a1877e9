#pragma once
// Small cairo and Pango helpers shared by the views that draw themselves.

#include <string>

#include <cairomm/context.h>
#include <pangomm/context.h>
#include <pangomm/fontdescription.h>

#include "settings/da.hpp"
#include "views/logique/rectangle.hpp"

namespace sorvenia::peinture {

void couleur(const Cairo::RefPtr<Cairo::Context>& cr, const Couleur& c, double alpha = 1);
void remplir(const Cairo::RefPtr<Cairo::Context>& cr, const Rectangle& r, const Couleur& c, double alpha = 1);
// Adds a rounded rectangle (or an oval) to the current path.
void arrondi(const Cairo::RefPtr<Cairo::Context>& cr, const Rectangle& r, double rayon);
void ovale(const Cairo::RefPtr<Cairo::Context>& cr, const Rectangle& r);

enum class Graisse { legere, normale, moyenne };

// The interface's font: `famille` (the desktop's, or "Sans") at `taille` pixels.
Pango::FontDescription police(const Glib::ustring& famille, double taille, Graisse graisse);
// The desktop's font family as GTK gives it to a widget's Pango context, else "Sans".
Glib::ustring famille(const Glib::RefPtr<Pango::Context>& contexte);

// Width of `texte` on one line. `contexte` may be null: the cairo default is used then.
double largeur(const Glib::RefPtr<Pango::Context>& contexte, const std::string& texte,
               const Pango::FontDescription& police);

// One line of text whose top left is at (x, y). `contexte` may be null.
void texte(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Context>& contexte,
           const std::string& texte, const Pango::FontDescription& police, const Couleur& couleur, double x,
           double y);
// One line from the top left of `zone`, cut at the tail with an ellipsis to fit its width.
void texteDans(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Context>& contexte,
               const std::string& texte, const Pango::FontDescription& police, const Couleur& couleur,
               const Rectangle& zone);

}  // namespace sorvenia::peinture
