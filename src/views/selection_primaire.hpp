#pragma once
// Who owns the primary selection, as the X server sees it.

#include <gdk/gdk.h>

namespace sorvenia {

// The X server still names this application the primary selection's owner. GTK may have
// taken a late notice of the application's own release for another owner's claim. False off X.
bool selectionPrimaireEncoreANous(GdkDisplay* affichage);

}  // namespace sorvenia
