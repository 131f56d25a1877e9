#pragma once
// The menu bar: six menus, their items, the application action each item triggers and its
// keyboard shortcuts. Built in code; the application registers the actions.

#include <string>
#include <vector>

#include <giomm/menu.h>

namespace sorvenia {

struct ElementMenu {
    std::string titre;                   // empty: a separator
    std::string action;                  // "app.…"
    std::vector<std::string> raccourcis; // accelerators, the first one shown in the menu
};

struct MenuBarre {
    std::string titre;
    std::vector<ElementMenu> elements;
};

// The whole bar, in order.
const std::vector<MenuBarre>& barreDeMenus();

// Builds the bar. `fenetres` receives the section of the "Fenêtre" menu that lists the open
// windows (filled by the application).
Glib::RefPtr<Gio::Menu> construireMenu(const std::vector<MenuBarre>& menus,
                                       Glib::RefPtr<Gio::Menu>& fenetres);

}  // namespace sorvenia
