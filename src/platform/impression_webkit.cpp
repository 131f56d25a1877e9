#include "platform/impression_webkit.hpp"

#include <gtk/gtk.h>
#include <webkit/webkit.h>

namespace sorvenia {

namespace {

// The engine destroys its dialog once answered; closed by Escape or by its window's button,
// GTK would already have destroyed it. Hidden on close instead, it is answered the same.
void cacherALaFermeture(GListModel* fenetres, guint position, guint, guint ajoutees, gpointer) {
    for (guint i = position; i < position + ajoutees; ++i) {
        auto* w = static_cast<GtkWindow*>(g_list_model_get_item(fenetres, i));
        if (!w) continue;
        if (g_str_equal(G_OBJECT_TYPE_NAME(w), "GtkPrintUnixDialog")) gtk_window_set_hide_on_close(w, TRUE);
        g_object_unref(w);
    }
}

}  // namespace

bool imprimer(WebKitWebView* vue, WebKitPrintOperation* operation, const std::shared_ptr<ReglagesImpression>& reglages) {
    if (reglages->ouverte) return false;
    // Everything used after the dialog is held here: the view, its tab or its window may go
    // while the loop turns.
    auto tenue = GObjet<WebKitPrintOperation>::retenir(operation);
    auto tenueVue = GObjet<WebKitWebView>::retenir(vue);
    auto partages = reglages;
    if (partages->parametres) webkit_print_operation_set_print_settings(operation, partages->parametres.get());
    if (partages->page) webkit_print_operation_set_page_setup(operation, partages->page.get());
    GtkWindow* parent = nullptr;
    if (GtkRoot* racine = gtk_widget_get_root(GTK_WIDGET(vue)); racine && GTK_IS_WINDOW(racine)) {
        parent = GTK_WINDOW(racine);
    }
    partages->ouverte = true;
    WebKitPrintOperationResponse reponse;
    {
        ConnexionG fenetres(gtk_window_get_toplevels(), "items-changed", cacherALaFermeture, nullptr);
        reponse = webkit_print_operation_run_dialog(operation, parent);
    }
    partages->ouverte = false;
    // The printing itself holds the operation until it ends.
    if (reponse == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
        if (auto* p = webkit_print_operation_get_print_settings(operation)) {
            partages->parametres = GObjet<GtkPrintSettings>::retenir(p);
        }
        if (auto* p = webkit_print_operation_get_page_setup(operation)) {
            partages->page = GObjet<GtkPageSetup>::retenir(p);
        }
    }
    return true;
}

}  // namespace sorvenia
