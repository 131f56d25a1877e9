#pragma once
// The browser's own interface (menus, dialogs, the file chooser) stays dark whatever the
// pages do. WebKitGTK takes the pages' light or dark appearance from the display's
// "prefer dark" setting, which also switches GTK's theme: while that setting asks for light,
// the dark variant of the built-in theme is laid over the light one.

namespace sorvenia {

// Once per display; follows the setting from then on.
void garderInterfaceSombre();

}  // namespace sorvenia
