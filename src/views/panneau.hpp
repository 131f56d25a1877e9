#pragma once
// The cards that open from a button at the window's right end (the downloads, the tab list):
// our dark style, no arrow, under the button and towards the left so they show whole, gone
// on a click elsewhere.

#include <gtkmm/popover.h>

namespace sorvenia {

inline void preparerPanneau(Gtk::Popover& panneau) {
    panneau.add_css_class("sorvenia-panneau");
    panneau.set_has_arrow(false);
    panneau.set_position(Gtk::PositionType::BOTTOM);
    panneau.set_halign(Gtk::Align::END);
    panneau.set_autohide(true);
}

}  // namespace sorvenia
