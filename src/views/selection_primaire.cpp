#include "views/selection_primaire.hpp"

// Alone in this file: the X headers' macros (None, Bool, Status…) break the C++ ones.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

namespace sorvenia {

bool selectionPrimaireEncoreANous(GdkDisplay* affichage) {
    if (!GDK_IS_X11_DISPLAY(affichage)) return false;
    // The selections are claimed for the display's group leader, GDK's hidden window.
    auto* chef = gdk_x11_display_get_default_group(affichage);
    return chef && XGetSelectionOwner(gdk_x11_display_get_xdisplay(affichage), XA_PRIMARY) ==
                       gdk_x11_surface_get_xid(chef);
}

}  // namespace sorvenia
