/*
 * Reads a WebKit navigation action to tell where a link click should open, whether it matches a
 * press on the view, and whether an address has a scheme that may open elsewhere. The checks keep
 * no state: the caller supplies the press and the gesture id already used, and must record that id
 * itself.
 */
#include "platform/liens_webkit.hpp"

#include <string_view>

#include <webkit/webkit.h>

namespace sorvenia {

namespace {
constexpr gint64 kAgeMaxPression = 5 * G_USEC_PER_SEC;  // a press held while aiming
constexpr guint kTouches = GDK_CONTROL_MASK | GDK_SHIFT_MASK;
}  // namespace

std::optional<DispositionLien> dispositionLien(WebKitNavigationAction* action) {
    if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) {
        return std::nullopt;
    }
    const guint touches = webkit_navigation_action_get_modifiers(action);
    const bool ctrl = touches & GDK_CONTROL_MASK;
    const bool maj = touches & GDK_SHIFT_MASK;
    switch (webkit_navigation_action_get_mouse_button(action)) {
    case GDK_BUTTON_MIDDLE:
        return maj ? DispositionLien::ongletPremierPlan : DispositionLien::ongletFond;
    case GDK_BUTTON_PRIMARY:  // also Enter on a focused link, which the engine makes a click
        // Ctrl is tested before Shift: the other way round, Ctrl+Shift would give a window instead
        // of a tab in front.
        if (ctrl) return maj ? DispositionLien::ongletPremierPlan : DispositionLien::ongletFond;
        if (maj) return DispositionLien::fenetre;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

bool clicDeLUtilisateur(WebKitNavigationAction* action, const PressionBouton& pression, std::uint64_t dejaServi) {
    if (!webkit_navigation_action_is_user_gesture(action)) return false;
    if (pression.geste == 0 || pression.geste == dejaServi) return false;
    if (g_get_monotonic_time() - pression.quand > kAgeMaxPression) return false;
    // Enter on a focused link comes as a click of the first button.
    const unsigned bouton = pression.bouton == 0 ? GDK_BUTTON_PRIMARY : pression.bouton;
    if (webkit_navigation_action_get_mouse_button(action) != bouton) return false;
    // Only Ctrl and Shift are compared, so Caps Lock present in one mask alone does not reject the
    // click.
    return (webkit_navigation_action_get_modifiers(action) & kTouches) == (pression.etat & kTouches);
}

bool lienOuvrable(const char* adresse) {
    // An address without a scheme, such as "page.html", gives null here and is refused like a null
    // one.
    const char* schema = adresse ? g_uri_peek_scheme(adresse) : nullptr;  // interned, lower case
    if (!schema) return false;
    const std::string_view s = schema;
    return s == "http" || s == "https" || s == "file";
}

}  // namespace sorvenia
