#pragma once
// The menu bar: six menus, their items, the application action each item triggers and its
// keyboard shortcuts. Built in code; the application registers the actions and the shortcuts.

#include <string>
#include <vector>

#include <giomm/menu.h>

namespace sorvenia {

// Who gets an item's shortcut first. Pages (editors, spreadsheets) keep most keys for
// themselves; only the browser's own keys (tabs, windows, address field, full screen, quit)
// never reach them.
enum class Priorite { page, navigateur };

struct ElementMenu {
    std::string titre;                   // empty: a separator
    std::string action;                  // "app.…"
    std::vector<std::string> raccourcis; // accelerators, the first one shown in the menu
    Priorite priorite = Priorite::page;
    bool cache = false;                  // a shortcut with no item of its own in the menu
};

struct MenuBarre {
    std::string titre;
    std::vector<ElementMenu> elements;
};

// The whole bar, in order.
const std::vector<MenuBarre>& barreDeMenus();

// Builds the bar. Each item shows its first shortcut, whichever takes it first. `fenetres` receives the section of the "Fenêtre" menu that lists the open
// windows (filled by the application).
Glib::RefPtr<Gio::Menu> construireMenu(const std::vector<MenuBarre>& menus,
                                       Glib::RefPtr<Gio::Menu>& fenetres);

}  // namespace sorvenia
