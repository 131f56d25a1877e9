#pragma once
// What a screen reader says for a widget that shows only an icon.

#include <string>

#include <gtkmm/widget.h>

namespace sorvenia {

inline void etiqueter(Gtk::Widget& widget, const std::string& texte) {
    gtk_accessible_update_property(GTK_ACCESSIBLE(widget.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   texte.c_str(), -1);
}

}  // namespace sorvenia
