#pragma once
// Ctrl+wheel over a page zooms it. Taken before the page sees it: a page never learns of a
// wheel turned with Ctrl held, and its own scrolling does not move meanwhile.

#include <functional>

#include <gtkmm/widget.h>

namespace sorvenia {

// `zoomer(pas)`: whole steps, positive to zoom in (wheel up).
void ecouterMoletteZoom(Gtk::Widget& page, std::function<void(int pas)> zoomer);

}  // namespace sorvenia
