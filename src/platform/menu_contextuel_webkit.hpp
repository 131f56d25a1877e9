#pragma once
// The page's context menu on WebKit: the engine's menu turned into the browser's (see
// window/logique/menu_contextuel), and the browser items carried out. Nothing here includes
// WebKit.

#include <string>

#include "interfaces/vivant.hpp"

typedef struct _WebKitContextMenu WebKitContextMenu;
typedef struct _WebKitHitTestResult WebKitHitTestResult;

namespace sorvenia {

class VueWebkit;

namespace menu_contextuel {

// The engine gives no selected text with a right click: a script in its own world sends it
// to the handler, just before the engine builds the menu.
extern const char* const kScript;
extern const char* const kMonde;
extern const char* const kGestionnaire;

// Replaces the items of `menu`. `selection`: the selected text the script sent for this
// click, if any. The items' actions do nothing once `temoin` says the view is gone.
void remplir(VueWebkit& vue, Vivant::Temoin temoin, WebKitContextMenu* menu, WebKitHitTestResult* cible,
             bool interne, const std::string& selection);

}  // namespace menu_contextuel
}  // namespace sorvenia
