#pragma once
// A page's dialog (alert, confirmation, prompt, leave-page question) held until answered.

#include <utility>

#include <glib.h>
#include <webkit/webkit.h>

namespace sorvenia {

// A page dialog answered exactly once: by the listener, or, when every copy of the
// completion is dropped unanswered, with the default answer. The engine must not see the
// answer before its signal has returned (it crashes), so the answer always goes out from
// the main loop.
struct GardeDialogue {
    explicit GardeDialogue(WebKitScriptDialog* d) : dialogue(webkit_script_dialog_ref(d)) {}
    ~GardeDialogue() {
        fermer();
        webkit_script_dialog_unref(dialogue);
    }
    GardeDialogue(const GardeDialogue&) = delete;
    GardeDialogue& operator=(const GardeDialogue&) = delete;
    // Hands the answer set so far to the page; later calls do nothing.
    void fermer() {
        if (std::exchange(ferme, true)) return;
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer d) -> gboolean {
                webkit_script_dialog_close(static_cast<WebKitScriptDialog*>(d));
                return G_SOURCE_REMOVE;
            },
            webkit_script_dialog_ref(dialogue),
            [](gpointer d) { webkit_script_dialog_unref(static_cast<WebKitScriptDialog*>(d)); });
    }
    WebKitScriptDialog* dialogue;
    bool ferme = false;
};

}  // namespace sorvenia
