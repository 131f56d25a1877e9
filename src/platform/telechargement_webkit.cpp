#include "platform/telechargement_webkit.hpp"

#include <webkit/webkit.h>

#include "engine/logique/telechargements.hpp"

namespace sorvenia {

struct TelechargementWebkit::Rappels {
    static gboolean destination(WebKitDownload*, const gchar* suggere, TelechargementWebkit* t) {
        if (!t->destination) {
            t->repondre(std::nullopt);
            return TRUE;
        }
        // The answer may come later (the user's consent): the download waits until then. It
        // holds this object weakly, which goes when the download ends or the engine stops.
        t->destination(suggere ? suggere : "", t->vivant_.garder([t](std::optional<std::string> chemin) {
            t->repondre(std::move(chemin));
        }));
        return TRUE;
    }
    static void echec(WebKitDownload*, GError*, TelechargementWebkit* t) {
        if (std::exchange(t->echoue_, true)) return;
        t->echoue.emit();
    }
    static void fin(WebKitDownload*, TelechargementWebkit* t) {
        t->termine_ = true;
        // Complete: only now does the file take the name it was promised.
        if (!t->echoue_ && !t->final_.empty() && !finaliserTelechargement(t->final_)) {
            t->echoue_ = true;
            t->echoue.emit();
        }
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
    vivant_.mourir();
    if (liberation_) g_source_remove(liberation_);
    connexions_.clear();
}

void TelechargementWebkit::repondre(std::optional<std::string> chemin) {
    if (std::exchange(repondu_, true) || termine_) return;
    WebKitDownload* d = telechargement_.get();
    if (!chemin || chemin->empty()) {
        // No place decided: the engine must not pick one by itself.
        webkit_download_cancel(d);
        return;
    }
    final_ = *chemin;
    webkit_download_set_allow_overwrite(d, FALSE);
    webkit_download_set_destination(d, cheminPartiel(final_).c_str());
}

void TelechargementWebkit::abandonner() {
    connexions_.clear();
    if (!termine_) webkit_download_cancel(telechargement_.get());
    termine_ = true;
}

}  // namespace sorvenia
