/*
 * Rebuilds the engine's context menu from a list of entries composed for the clicked target.
 * remplir gathers the target from the hit test, the selection and the engine's own items, asks the
 * view's composer for the entries, then empties the menu and refills it in their order. Engine
 * entries reuse the item that came, or a new stock one; navigation and browser entries become
 * actions that call back into the view. Such an action may outlive the view, so it carries a
 * witness that is tested before the view is touched.
 */
#include "platform/menu_contextuel_webkit.hpp"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "interfaces/gobjet.hpp"
#include "platform/vue_webkit.hpp"
#include "window/logique/menu_contextuel.hpp"

namespace sorvenia::menu_contextuel {

// Capture on the window, registered before any page script: a page's own listener cannot
// come first. The text is bounded: a search needs no more.
const char* const kScript =
    "addEventListener('contextmenu', () => {"
    "  let t = '';"
    "  try { t = String(getSelection() || '').slice(0, 1000); } catch (e) {}"
    "  webkit.messageHandlers.sorveniaSelection.postMessage(t);"
    "}, true);";
const char* const kMonde = "sorvenia-menu";
// The script spells this name out when it posts the selection: change both together, or the
// message finds no handler.
const char* const kGestionnaire = "sorveniaSelection";

namespace {

// Read in both directions. Several stock actions may share one of ours, so going to ActionMoteur
// and back can lose the variant: italic becomes menuPolice, which comes back as the font menu.
struct Correspondance {
    WebKitContextMenuAction webkit;
    ActionMoteur action;
};

// The first line for an action is the one a new item of it is made from.
constexpr Correspondance kActions[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, ActionMoteur::ouvrirLien},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, ActionMoteur::ouvrirLienFenetre},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, ActionMoteur::enregistrerLien},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, ActionMoteur::copierLien},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, ActionMoteur::ouvrirImageFenetre},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, ActionMoteur::enregistrerImage},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, ActionMoteur::copierImage},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD, ActionMoteur::copierAdresseImage},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, ActionMoteur::ouvrirCadreFenetre},
    {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, ActionMoteur::precedente},
    {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, ActionMoteur::suivante},
    {WEBKIT_CONTEXT_MENU_ACTION_STOP, ActionMoteur::arreter},
    {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, ActionMoteur::actualiser},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY, ActionMoteur::copier},
    {WEBKIT_CONTEXT_MENU_ACTION_CUT, ActionMoteur::couper},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE, ActionMoteur::coller},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, ActionMoteur::collerTexteBrut},
    {WEBKIT_CONTEXT_MENU_ACTION_DELETE, ActionMoteur::supprimer},
    {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, ActionMoteur::toutSelectionner},
    {WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, ActionMoteur::emoji},
    {WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, ActionMoteur::methodesSaisie},
    {WEBKIT_CONTEXT_MENU_ACTION_UNICODE, ActionMoteur::unicode},
    {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, ActionMoteur::suggestion},
    {WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND, ActionMoteur::aucuneSuggestion},
    {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, ActionMoteur::ignorerOrthographe},
    {WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING, ActionMoteur::apprendreOrthographe},
    {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR, ActionMoteur::ignorerGrammaire},
    {WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU, ActionMoteur::menuPolice},
    {WEBKIT_CONTEXT_MENU_ACTION_BOLD, ActionMoteur::menuPolice},
    {WEBKIT_CONTEXT_MENU_ACTION_ITALIC, ActionMoteur::menuPolice},
    {WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE, ActionMoteur::menuPolice},
    {WEBKIT_CONTEXT_MENU_ACTION_OUTLINE, ActionMoteur::menuPolice},
    {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, ActionMoteur::inspecter},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW, ActionMoteur::ouvrirMediaFenetre},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW, ActionMoteur::ouvrirMediaFenetre},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD, ActionMoteur::copierAdresseMedia},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD, ActionMoteur::copierAdresseMedia},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK, ActionMoteur::enregistrerMedia},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK, ActionMoteur::enregistrerMedia},
    {WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS, ActionMoteur::commandesMedia},
    {WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP, ActionMoteur::boucle},
    {WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN, ActionMoteur::pleinEcranVideo},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, ActionMoteur::lire},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE, ActionMoteur::pause},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE, ActionMoteur::sourdine},
};

// A stock action absent from the table, or an item that has none, becomes `autre`.
ActionMoteur deWebkit(WebKitContextMenuAction a) {
    for (const auto& c : kActions) {
        if (c.webkit == a) return c.action;
    }
    return ActionMoteur::autre;
}

// Gives the first matching line: copierAdresseMedia comes back as the video action even if the
// click was on audio. That is why remplir looks among the offered items first.
std::optional<WebKitContextMenuAction> versWebkit(ActionMoteur a) {
    for (const auto& c : kActions) {
        if (c.action == a) return c.webkit;
    }
    return std::nullopt;
}

// GTK reads an underscore as a mnemonic mark: a selection's own are doubled.
std::string sansMnemonique(const std::string& titre) {
    // A title such as my_file becomes my__file, which GTK shows with a single underscore.
    std::string r;
    for (char c : titre) {
        r += c;
        if (c == '_') r += '_';
    }
    return r;
}

// What an item needs when it is chosen, long after remplir has returned. The signal's closure owns
// it; `vue` is a plain pointer, valid only while `temoin` says so.
struct Choix {
    VueWebkit* vue;
    Vivant::Temoin temoin;
    std::function<void(VueWebkit&)> faire;
};

// Copies and downloads are carried out here on the view; openings and searches are only announced
// through choixContextuel, for its listeners to act on. `cible` is the target as it was when the
// menu opened, not what lies under the pointer now.
void executer(VueWebkit& vue, ActionNavigateur action, const CibleContextuelle& cible) {
    GtkWidget* widget = GTK_WIDGET(vue.webkit());
    switch (action) {
    case ActionNavigateur::copierAdresseLien:
        gdk_clipboard_set_text(gtk_widget_get_clipboard(widget), cible.lien.c_str());
        return;
    case ActionNavigateur::copierAdresseImage:
        gdk_clipboard_set_text(gtk_widget_get_clipboard(widget), cible.image.c_str());
        return;
    case ActionNavigateur::enregistrerLien:
    case ActionNavigateur::enregistrerImage: {
        // Through the session's download notice, like any other download of this view.
        const std::string& adresse = action == ActionNavigateur::enregistrerLien ? cible.lien : cible.image;
        // The call returns a reference that is ours to release: adopting it drops it at the end of
        // the block.
        auto telechargement = GObjet<WebKitDownload>::adopter(webkit_web_view_download_uri(vue.webkit(), adresse.c_str()));
        return;
    }
    case ActionNavigateur::ouvrirLienOnglet:
    case ActionNavigateur::ouvrirLienFenetre:
    case ActionNavigateur::ouvrirImageOnglet:
    case ActionNavigateur::rechercher:
        vue.choixContextuel.emit(action, cible);
        return;
    }
}

void activer(GSimpleAction*, GVariant*, gpointer donnee) {
    const auto* choix = static_cast<const Choix*>(donnee);
    // When the view has gone, the choice is silently ignored.
    if (choix->temoin) choix->faire(*choix->vue);
}

// An item of ours running `faire` on the view; `rang` makes its action's name unique.
WebKitContextMenuItem* element(VueWebkit& vue, Vivant::Temoin temoin, int rang, const std::string& titre,
                               std::function<void(VueWebkit&)> faire, bool actif = true) {
    const std::string nom = "sorvenia-menu-" + std::to_string(rang);
    auto action = GObjet<GSimpleAction>::adopter(g_simple_action_new(nom.c_str(), nullptr));
    // A disabled action leaves its item visible but greyed, as for going back with no history.
    g_simple_action_set_enabled(action.get(), actif);
    // The closure's destroy notice frees the Choix, so it is released whether or not the item was
    // ever chosen.
    g_signal_connect_data(action.get(), "activate", G_CALLBACK(activer), new Choix{&vue, temoin, std::move(faire)},
                          [](gpointer donnee, GClosure*) { delete static_cast<Choix*>(donnee); }, GConnectFlags(0));
    return webkit_context_menu_item_new_from_gaction(G_ACTION(action.get()), sansMnemonique(titre).c_str(), nullptr);
}

// The engine's navigation items go straight to the engine, past what the view does on its
// way (the internal pages' announce): they go through the view instead.
std::optional<std::pair<std::function<void(VueWebkit&)>, bool>> navigation(VueWebkit& vue, ActionMoteur a) {
    // The flag in the pair says whether the item is enabled, judged as the menu is built; stopping
    // and reloading are offered enabled at any time. An empty result means that the action is not
    // a navigation one and takes the ordinary path in remplir.
    WebKitWebView* w = vue.webkit();
    switch (a) {
    case ActionMoteur::precedente:
        return std::pair{std::function<void(VueWebkit&)>([](VueWebkit& v) { v.retour(); }),
                         static_cast<bool>(webkit_web_view_can_go_back(w))};
    case ActionMoteur::suivante:
        return std::pair{std::function<void(VueWebkit&)>([](VueWebkit& v) { v.avance(); }),
                         static_cast<bool>(webkit_web_view_can_go_forward(w))};
    case ActionMoteur::arreter:
        return std::pair{std::function<void(VueWebkit&)>([](VueWebkit& v) { v.arreter(); }), true};
    case ActionMoteur::actualiser:
        return std::pair{std::function<void(VueWebkit&)>([](VueWebkit& v) { v.recharger(); }), true};
    default: return std::nullopt;
    }
}

}  // namespace

void remplir(VueWebkit& vue, Vivant::Temoin temoin, WebKitContextMenu* menu, WebKitHitTestResult* resultat,
             bool interne, const std::string& selection) {
    CibleContextuelle cible;
    if (webkit_hit_test_result_context_is_link(resultat)) {
        if (const char* a = webkit_hit_test_result_get_link_uri(resultat)) cible.lien = a;
    }
    if (webkit_hit_test_result_context_is_image(resultat)) {
        if (const char* a = webkit_hit_test_result_get_image_uri(resultat)) cible.image = a;
    }
    // The engine may report a selection whose text the script has not supplied: a single space
    // then keeps the target from looking as if nothing were selected. Without a selection at the
    // click, the text passed in is ignored.
    if (webkit_hit_test_result_context_is_selection(resultat)) cible.selection = selection.empty() ? " " : selection;
    cible.editable = webkit_hit_test_result_context_is_editable(resultat);
    cible.interne = interne;

    // The engine's items, held while the menu is emptied: some are kept as they came.
    std::vector<GObjet<WebKitContextMenuItem>> originaux;
    // Parallel to `originaux` and to `cible.moteur`: one index means the same item in all three.
    // Separators are skipped in each, so link, separator, copy gives the indices 0 and 1.
    std::vector<WebKitContextMenuAction> actions;
    for (GList* l = webkit_context_menu_get_items(menu); l; l = l->next) {
        auto* element = WEBKIT_CONTEXT_MENU_ITEM(l->data);
        if (webkit_context_menu_item_is_separator(element)) continue;
        const WebKitContextMenuAction a = webkit_context_menu_item_get_stock_action(element);
        // Emptying the menu drops its own references; this one keeps the item usable when it is
        // put back.
        originaux.push_back(GObjet<WebKitContextMenuItem>::retenir(element));
        actions.push_back(a);
        cible.moteur.push_back({deWebkit(a), {}});
    }

    // Without a composer on the view, the default composition is used with an empty second
    // argument.
    const auto entrees = vue.menuContextuel ? vue.menuContextuel(cible) : composerMenuContextuel(cible, {});
    webkit_context_menu_remove_all(menu);
    int rang = 0;  // the engine puts the items' actions in one group, by name
    for (const auto& e : entrees) {
        switch (e.genre) {
        case EntreeContextuelle::Genre::separateur:
            webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
            break;
        case EntreeContextuelle::Genre::moteur: {
            // Tested before the originals: even if the engine's own item could be put back, a
            // navigation entry must run through the view.
            if (auto nav = navigation(vue, e.moteur)) {
                webkit_context_menu_append(menu, element(vue, temoin, rang++, e.titre, nav->first, nav->second));
                break;
            }
            // An index beyond the items that came is not followed; the entry is then built like
            // one without an original.
            if (e.original && *e.original < originaux.size()) {
                webkit_context_menu_append(menu, originaux[*e.original].get());
                break;
            }
            // The engine's own variant of the action when it offered one (video or audio).
            std::optional<WebKitContextMenuAction> a;
            // The first offered item with the same action wins: on an audio element this finds the
            // audio copy action, where versWebkit alone would give the video one.
            for (std::size_t i = 0; i < actions.size() && !a; ++i) {
                if (cible.moteur[i].action == e.moteur) a = actions[i];
            }
            if (!a) a = versWebkit(e.moteur);
            // An action without a stock equivalent, such as `autre`, cannot be made anew, so its
            // entry is left out.
            if (!a) break;
            webkit_context_menu_append(
                menu, webkit_context_menu_item_new_from_stock_action_with_label(*a, sansMnemonique(e.titre).c_str()));
            break;
        }
        case EntreeContextuelle::Genre::navigateur:
            // The target is captured by copy, since the local one is gone by the time the user
            // chooses. `rang` advances only for items made by `element`, which are the ones that
            // need a distinct action name.
            webkit_context_menu_append(menu, element(vue, temoin, rang++, e.titre,
                                                     [action = e.navigateur, cible](VueWebkit& v) {
                                                         executer(v, action, cible);
                                                     }));
            break;
        }
    }
}

}  // namespace sorvenia::menu_contextuel
