#pragma once
// A widget that draws nothing and takes no input: it stands, for screen readers, for a part
// of a view that the view draws itself (a row, a tab, a button), placed where that part is.

#include <string>

#include <gtkmm/widget.h>

namespace sorvenia {

class Figurant : public Gtk::Widget {
public:
    explicit Figurant(GtkAccessibleRole role);
    void nommer(const std::string& nom);
    void selectionner(bool oui);
    // Whether it stands for anything now: a part the view does not draw at the moment has
    // its stand-in left out, for screen readers too.
    void montrer(bool oui);
    // Where it stands in its parent, whose layout is a fixed one.
    void placer(double x, double y, double largeur, double hauteur);
    // The same, from a parent that allocates its children itself.
    void allouer(double x, double y, double largeur, double hauteur);

    // Gives `vue` a role of its own and a fixed layout for its stand-ins.
    static void preparer(Gtk::Widget& vue, GtkAccessibleRole role);
};

}  // namespace sorvenia
