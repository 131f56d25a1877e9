/*
 * Builds one CSS text from the palette and gives it to GTK for the whole display, so widgets pick
 * up their look through the class names they carry. Neutral colours are read straight from the
 * palette, while the three accent shades come from the `Teintes` the caller passes in; a change of
 * accent therefore means generating the full text again. A single provider is kept between calls:
 * the first call that finds a display registers it, and each call that gets that far reloads its
 * content. The selectors and the classes set on widgets elsewhere have to be changed together,
 * since a name that matches nothing is silently ignored.
 */
#include "window/style.hpp"

#include <string>

#include <gdkmm/display.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include "settings/da.hpp"
#include "window/interface_sombre.hpp"

namespace sorvenia {

namespace {

// Opaque colour in CSS notation; returning a `std::string` is also what lets the literals around
// each call be joined with `+`.
std::string rgb(const Couleur& c) { return "rgb(" + DA::triplet(c) + ")"; }
// Same with an opacity from 0 (clear) to 1 (solid). The triplet has to be comma-separated, as the
// opacity is appended as a fourth term. The address field's selection uses it at 0.45, so the
// field's background still shows through the accent.
std::string rgba(const Couleur& c, double a) {
    return "rgba(" + DA::triplet(c) + ", " + std::to_string(a) + ")";
}

// The whole sheet for one set of accent shades. It keeps no state, so the same shades and palette
// give the same text. Zero minimum sizes and padding on the buttons and the field cancel the
// theme's own, which could otherwise make a widget larger than the frame the layout gives it.
std::string feuille(const Teintes& t) {
    // Neighbouring literals merge at compile time, so `+` is needed only beside a colour call.
    // Order matters between selectors of equal weight, where the later rule wins: `:active`
    // follows `:hover` because a pressed button is normally hovered too. The close button needs
    // its own `:active` rule, as its `.fermer:hover` outweighs the plain `:active`. Weight also
    // beats order: a title inside `popover.sorvenia-panneau` gets 13.5px, while the site panel,
    // whose class is `sorvenia-panneau-site`, keeps the general 14px.
    return
        "window.sorvenia { background-color: " + rgb(DA::nuit) + "; }\n"
        "window.sorvenia menubar { background-color: " + rgb(DA::fond) + "; color: " + rgb(DA::brume) +
        "; box-shadow: inset 0 -1px " + rgb(DA::filet) + "; }\n"
        "button.sorvenia-bouton { min-width: 0; min-height: 0; padding: 0; border: none;"
        " border-radius: 8px; background: none; box-shadow: none; outline: none;"
        " color: " + rgb(DA::brume) + "; }\n"
        "button.sorvenia-bouton:hover { background-color: " + rgb(DA::survol) + "; }\n"
        "button.sorvenia-bouton:disabled { opacity: 1; }\n"
        "button.sorvenia-bouton.eteint, button.sorvenia-bouton.eteint:disabled { color: " +
        rgb(DA::eteint) + "; }\n"
        "button.sorvenia-bouton.braise-claire { color: " + rgb(t.braiseClaire) + "; }\n"
        "button.sorvenia-bouton.braise { color: " + rgb(t.braise) + "; }\n"
        "button.sorvenia-bouton.cendre { color: " + rgb(DA::cendre) + "; }\n"
        // The window's own buttons: small discs on the strip, the close one in the accent
        // under the pointer; dimmed while another window is in front.
        "button.sorvenia-fenetre { min-width: 0; min-height: 0; padding: 0; margin: 0; border: none;"
        " border-radius: 10px; background: none; box-shadow: none; outline: none;"
        " -gtk-icon-size: 16px; color: " + rgb(DA::cendre) + "; }\n"
        "button.sorvenia-fenetre:backdrop { color: " + rgb(DA::eteint) + "; }\n"
        "button.sorvenia-fenetre:hover { background-color: " + rgb(DA::survol) + "; color: " +
        rgb(DA::brume) + "; }\n"
        "button.sorvenia-fenetre:active { background-color: " + rgb(DA::filet) + "; }\n"
        "button.sorvenia-fenetre.fermer:hover { background-color: " + rgb(t.braise) + "; }\n"
        "button.sorvenia-fenetre.fermer:active { background-color: " + rgb(t.sang) + "; }\n"
        // The field draws its own frame; the theme only sets its text.
        "entry.sorvenia-champ, entry.sorvenia-champ:focus-within { min-height: 0; padding: 0;"
        " background: none; border: none; box-shadow: none; outline: none; color: " + rgb(DA::brume) +
        "; font-size: 13.5px; caret-color: " + rgb(DA::brume) + "; }\n"
        "entry.sorvenia-champ > text { margin: 0 12px; }\n"
        "entry.sorvenia-champ > text > placeholder { color: " + rgb(DA::eteint) + "; opacity: 1; }\n"
        "entry.sorvenia-champ > text > selection { background-color: " +
        rgba(t.braise, 0.45) + "; color: " + rgb(DA::brume) + "; }\n"
        // A page's dialog: a card over its own tab's page, which it dims.
        "box.sorvenia-voile { background-color: rgba(0, 0, 0, 0.35); }\n"
        "box.sorvenia-dialogue { padding: 16px; border-radius: 12px; background-color: " +
        rgb(DA::fond) + "; color: " + rgb(DA::brume) + "; border: 1px solid " + rgb(DA::filet) +
        "; }\n"
        "label.sorvenia-dialogue-entete { font-weight: bold; }\n"
        // The find bar's count; in the accent when nothing matches.
        "label.sorvenia-compte { color: " + rgb(DA::cendre) + "; font-size: 12.5px; }\n"
        "label.sorvenia-compte.aucun { color: " + rgb(t.braiseClaire) + "; }\n"
        // The site panel under the address field.
        "popover.sorvenia-panneau-site > contents { background-color: " + rgb(DA::fond) + "; color: " +
        rgb(DA::brume) + "; border: 1px solid " + rgb(DA::filet) + "; }\n"
        "label.sorvenia-panneau-titre { font-weight: bold; font-size: 14px; }\n"
        "label.sorvenia-panneau-non-sur { color: " + rgb(t.braiseClaire) + "; font-weight: bold; }\n"
        "label.sorvenia-panneau-sur { font-weight: bold; }\n"
        "label.sorvenia-panneau-detail { color: " + rgb(DA::cendre) + "; font-size: 12.5px; }\n"
        "label.sorvenia-panneau-section { color: " + rgb(DA::cendre) + "; font-size: 12px; }\n"
        // The downloads panel: a card under its button, rows of small text and text buttons.
        // No shadow: without a compositor its margin shows black around the card.
        "popover.sorvenia-panneau { background: none; padding: 0; margin: 0; }\n"
        "popover.sorvenia-panneau > contents { padding: 0; border-radius: 12px; background-color: " +
        rgb(DA::fond) + "; color: " + rgb(DA::brume) + "; border: 1px solid " + rgb(DA::filet) +
        "; box-shadow: none; margin: 0; }\n"
        "popover.sorvenia-panneau label.sorvenia-panneau-titre { font-weight: bold; font-size: 13.5px; }\n"
        "popover.sorvenia-panneau box.sorvenia-ligne { padding: 8px; border-radius: 8px; }\n"
        "popover.sorvenia-panneau box.sorvenia-ligne:hover { background-color: " + rgb(DA::survol) + "; }\n"
        "popover.sorvenia-panneau label.sorvenia-nom { font-size: 13px; }\n"
        "popover.sorvenia-panneau label.sorvenia-detail { color: " + rgb(DA::cendre) + "; font-size: 12px; }\n"
        "popover.sorvenia-panneau button.sorvenia-lien { min-height: 0; padding: 2px 6px; font-size: 12px;"
        " background: none; box-shadow: none; border: none; border-radius: 6px; color: " + rgb(t.braiseClaire) +
        "; }\n"
        "popover.sorvenia-panneau button.sorvenia-lien:hover { background-color: " + rgb(DA::filet) + "; }\n"
        "popover.sorvenia-panneau button.sorvenia-lien:disabled { color: " + rgb(DA::eteint) + "; }\n"
        "popover.sorvenia-panneau progressbar > trough { min-height: 4px; border-radius: 2px; background-color: " +
        rgb(DA::filet) + "; }\n"
        "popover.sorvenia-panneau progressbar > trough > progress { min-height: 4px; border-radius: 2px;"
        " background-color: " + rgb(t.braise) + "; }\n"
        // The tab list: one row per tab, the active one marked in the accent.
        "popover.sorvenia-panneau list.sorvenia-onglets { background: none; }\n"
        "popover.sorvenia-panneau row.sorvenia-onglet { padding: 6px 8px; border-radius: 8px; background: none;"
        " outline: none; }\n"
        "popover.sorvenia-panneau row.sorvenia-onglet:hover, popover.sorvenia-panneau row.sorvenia-onglet:focus {"
        " background-color: " + rgb(DA::survol) + "; }\n"
        "popover.sorvenia-panneau row.sorvenia-onglet.actif label.sorvenia-nom { font-weight: bold; }\n"
        "popover.sorvenia-panneau label.sorvenia-marque { color: " + rgb(t.braise) + "; font-size: 9px; }\n";
}

}  // namespace

// Can be called again at will, from the thread that runs GTK: later calls replace the rules
// instead of stacking another sheet on top.
void majStyle(const Teintes& teintes) {
    // Kept for the run, since refreshing the style requires the very provider that was registered
    // with the display.
    static Glib::RefPtr<Gtk::CssProvider> fournisseur;
    auto affichage = Gdk::Display::get_default();
    // Without a display there is nothing to style; the provider stays unset, so a later call can
    // still install it.
    if (!affichage) return;
    // Runs on every refresh, not just at installation.
    garderInterfaceSombre();
    if (!fournisseur) {
        fournisseur = Gtk::CssProvider::create();
        // Application priority places these rules above the theme's and below the user's own GTK
        // stylesheet. Registering once is enough, because GTK follows later changes to the
        // provider's content.
        Gtk::StyleContext::add_provider_for_display(affichage, fournisseur,
                                                    GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    // Loading discards the previous rules, so the text must always be the complete sheet, never
    // just the accent's part. Widgets already on screen are restyled without being rebuilt.
    fournisseur->load_from_data(feuille(teintes));
}

}  // namespace sorvenia
