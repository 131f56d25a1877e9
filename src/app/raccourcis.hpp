#pragma once
// The keyboard shortcuts of the menu, in two rounds. The browser's own keys are application
// accelerators: they act before any widget of the window sees the key. Every other shortcut
// goes to the focused widget first (the page, the address field) and reaches its command only
// when that widget left the key unhandled. The web view hands a key its page did not take
// (default not prevented) back to the window, which then lets it rise to its own controller.

#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include "app/menu.hpp"

namespace sorvenia {

// Registers the browser's keys as the application's accelerators and no others.
void installerRaccourcisNavigateur(Gtk::Application& application, const std::vector<MenuBarre>& menus);

// Gives `fenetre` the shortcuts that come after its focused widget (once, however often the
// window is added to the application).
void installerRaccourcisApresLaPage(Gtk::Window& fenetre, const std::vector<MenuBarre>& menus);

}  // namespace sorvenia
