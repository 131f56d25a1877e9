// Leaving a page through the engine's close request: the engine runs the page's
// "beforeunload" handler and either shows its leave-page question (the script dialog) or
// answers with its close notice. One request in flight answers every call waiting.

#include <utility>

#include <webkit/webkit.h>

#include "platform/garde_dialogue.hpp"
#include "platform/vue_webkit.hpp"

namespace sorvenia {

void VueWebkit::demanderDepart(std::function<void(bool)> fin) {
    if (!interaction_) return fin(true);
    departs_.push_back(std::move(fin));
    demanderFermeture();
}

void VueWebkit::sonderDepart(std::function<void(bool)> fin) {
    if (!interaction_) return fin(false);
    sondages_.push_back(std::move(fin));
    demanderFermeture();
}

void VueWebkit::demanderFermeture() {
    // Asked already, or the user is answering the page's question: that answer serves.
    if (fermetureEnvoyee_ || questionOuverte_) return;
    fermetureEnvoyee_ = true;
    attendreDepart();
    // A page without a web process is let go at once, from inside this call.
    webkit_web_view_try_close(vue_.get());
}

void VueWebkit::attendreDepart() {
    minuterieDepart_ = g_timeout_add(
        static_cast<guint>(delaiDepart_.count()),
        [](gpointer p) -> gboolean {
            auto* v = static_cast<VueWebkit*>(p);
            v->minuterieDepart_ = 0;
            v->finirDepart(false);  // a page stuck in a script holds nobody back
            return G_SOURCE_REMOVE;
        },
        this);
}

void VueWebkit::finirDepart(bool retient) {
    if (minuterieDepart_) g_source_remove(std::exchange(minuterieDepart_, 0));
    fermetureEnvoyee_ = false;
    auto departs = std::exchange(departs_, {});
    auto sondages = std::exchange(sondages_, {});
    // The callers' work may drop this view (on the next turn): nothing is touched after.
    for (auto& f : departs) f(!retient);
    for (auto& f : sondages) f(retient);
}

void VueWebkit::questionDepartDe(WebKitScriptDialog* d) {
    // Unanswered, leaving is never held up by the page.
    webkit_script_dialog_confirm_set_confirmed(d, TRUE);
    // The page has answered in time: the user now takes the time they need.
    if (minuterieDepart_) g_source_remove(std::exchange(minuterieDepart_, 0));
    if (departs_.empty() && !sondages_.empty()) {
        // Only asked whether it would hold the user back: it stays as it was.
        webkit_script_dialog_confirm_set_confirmed(d, FALSE);
        finirDepart(true);
        return;
    }
    if (questionDepart.empty()) return;
    auto garde = std::make_shared<GardeDialogue>(d);
    questionOuverte_ = true;
    questionDepart.emit([garde, temoin = vivant_.temoin(), this](bool partir) {
        if (garde->ferme) return;
        webkit_script_dialog_confirm_set_confirmed(garde->dialogue, partir);
        garde->fermer();
        if (!temoin) return;
        questionOuverte_ = false;
        if (!partir) return finirDepart(true);
        if (departs_.empty() && sondages_.empty()) return;  // a navigation: it goes on
        if (fermetureEnvoyee_) {
            attendreDepart();  // our request: the engine's close notice follows
        } else {
            demanderFermeture();  // asked while a navigation's question was open
        }
    });
}

}  // namespace sorvenia
