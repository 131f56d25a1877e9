/*
 * Pushes a role, a label and the selected and hidden states to GTK's accessibility layer through a
 * widget that cannot be targeted or focused. A view goes through preparer once, which gives it the
 * fixed layout that placer looks for; a parent that allocates its children itself calls allouer
 * instead. Both take fractional coordinates, round sizes to whole pixels and raise negative ones
 * to 0.
 */
#include "views/figurant.hpp"

#include <cmath>

#include <gtk/gtk.h>

namespace sorvenia {

Figurant::Figurant(GtkAccessibleRole role) {
    // The role can still be set as long as nothing asked for this widget's accessible yet.
    g_object_set(gobj(), "accessible-role", role, nullptr);
    set_can_target(false);
    set_focusable(false);
}

void Figurant::nommer(const std::string& nom) {
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, nom.c_str(), -1);
}

void Figurant::selectionner(bool oui) {
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_SELECTED, oui ? TRUE : FALSE, -1);
}

void Figurant::montrer(bool oui) {
    // GTK widgets start out child-visible, so a first montrer(true) changes nothing and announces
    // nothing.
    if (get_child_visible() == oui) return;
    set_child_visible(oui);
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, oui ? FALSE : TRUE, -1);
}

void Figurant::placer(double x, double y, double largeur, double hauteur) {
    // A fixed layout gives each child the size it asks for, so the size travels by request and
    // only the position by transform. With no parent, or another layout, just the request is kept.
    set_size_request(std::max(0, static_cast<int>(std::lround(largeur))), std::max(0, static_cast<int>(std::lround(hauteur))));
    GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(gobj()));
    if (!parent) return;
    GtkLayoutManager* disposition = gtk_widget_get_layout_manager(parent);
    if (!disposition || !GTK_IS_FIXED_LAYOUT(disposition)) return;
    graphene_point_t p = GRAPHENE_POINT_INIT(static_cast<float>(x), static_cast<float>(y));
    auto* enfant = GTK_FIXED_LAYOUT_CHILD(gtk_layout_manager_get_layout_child(disposition, GTK_WIDGET(gobj())));
    // The call creates a new transform owned here, hence the unref once the layout child holds its
    // own reference.
    GskTransform* decalage = gsk_transform_translate(nullptr, &p);
    gtk_fixed_layout_child_set_transform(enfant, decalage);  // takes a reference of its own
    gsk_transform_unref(decalage);
}

void Figurant::allouer(double x, double y, double largeur, double hauteur) {
    int min = 0, nat = 0, b1 = 0, b2 = 0;  // measured first, as the toolkit wants
    measure(Gtk::Orientation::HORIZONTAL, -1, min, nat, b1, b2);
    measure(Gtk::Orientation::VERTICAL, -1, min, nat, b1, b2);
    size_allocate(Gtk::Allocation(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                                  std::max(0, static_cast<int>(std::lround(largeur))),
                                  std::max(0, static_cast<int>(std::lround(hauteur)))),
                  -1);
}

void Figurant::preparer(Gtk::Widget& vue, GtkAccessibleRole role) {
    g_object_set(vue.gobj(), "accessible-role", role, nullptr);
    gtk_widget_set_layout_manager(vue.gobj(), gtk_fixed_layout_new());
}

}  // namespace sorvenia
