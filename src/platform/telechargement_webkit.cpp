#include "platform/telechargement_webkit.hpp"

#include <webkit/webkit.h>

namespace sorvenia {

struct TelechargementWebkit::Rappels {
    static gboolean destination(WebKitDownload* d, const gchar* suggere, TelechargementWebkit* t) {
        std::optional<std::string> chemin;
        if (t->destination) chemin = t->destination(suggere ? suggere : "");
        if (!chemin || chemin->empty()) {
            // No place decided: the engine must not pick one by itself.
            webkit_download_cancel(d);
            return TRUE;
        }
        webkit_download_set_allow_overwrite(d, FALSE);
        webkit_download_set_destination(d, chemin->c_str());
        return TRUE;
    }
    static void echec(WebKitDownload*, GError*, TelechargementWebkit* t) {
        if (std::exchange(t->echoue_, true)) return;
        t->echoue.emit();
    }
    static void fin(WebKitDownload*, TelechargementWebkit* t) {
        t->termine_ = true;
        if (!t->echoue_) t->fini.emit();
        if (t->liberation_) return;
        // Released from the main loop, never inside its own notice.
        t->liberation_ = g_idle_add(
            [](gpointer donnee) -> gboolean {
                auto* self = static_cast<TelechargementWebkit*>(donnee);
                self->liberation_ = 0;
                if (self->auTerme_) std::exchange(self->auTerme_, {})(self);
                return G_SOURCE_REMOVE;
            },
            t);
    }
};

TelechargementWebkit::TelechargementWebkit(WebKitDownload* telechargement,
                                           std::function<void(TelechargementWebkit*)> termine)
    : telechargement_(GObjet<WebKitDownload>::retenir(telechargement)), auTerme_(std::move(termine)) {
    connexions_.emplace_back(telechargement, "decide-destination", Rappels::destination, this);
    connexions_.emplace_back(telechargement, "failed", Rappels::echec, this);
    connexions_.emplace_back(telechargement, "finished", Rappels::fin, this);
}

TelechargementWebkit::~TelechargementWebkit() {
    if (liberation_) g_source_remove(liberation_);
    connexions_.clear();
}

void TelechargementWebkit::abandonner() {
    connexions_.clear();
    if (!termine_) webkit_download_cancel(telechargement_.get());
    termine_ = true;
}

}  // namespace sorvenia
