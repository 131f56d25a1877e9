#pragma once
// Link clicks that ask for the link elsewhere than in its page (middle button, Ctrl, Shift),
// as the engine reports them, and the check that the click is the user's own.

#include <cstdint>
#include <optional>

#include "interfaces/vue_web.hpp"

// Named only: the view's header, which includes this one, stays free of WebKit.
typedef struct _WebKitNavigationAction WebKitNavigationAction;

namespace sorvenia {

// A mouse press on the view, or Enter pressed (button 0), as the toolkit delivered it: a page
// cannot forge one.
struct PressionBouton {
    std::uint64_t geste = 0;  // the press's gesture id; 0 before any
    unsigned bouton = 0;
    unsigned etat = 0;       // the modifier keys held (GdkModifierType)
    std::int64_t quand = 0;  // monotonic microseconds
};

// Where a click on a link asks for it: none for a plain click (or no link click at all).
// Middle button: a tab behind, in front with Shift. Left button, or Enter on a focused link:
// Ctrl a tab behind, Ctrl+Shift a tab in front, Shift a window.
std::optional<DispositionLien> dispositionLien(WebKitNavigationAction* action);

// Whether `action`'s click answers the user's press `pression` (same button, same Ctrl and
// Shift, a few seconds old at most) that no link has used yet: a page's script can click a
// link with whatever button and keys it likes, but only once per real press.
bool clicDeLUtilisateur(WebKitNavigationAction* action, const PressionBouton& pression, std::uint64_t dejaServi);

// A page's link may open elsewhere only to the web or a file.
bool lienOuvrable(const char* adresse);

}  // namespace sorvenia
