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
    static void echec(WebKitDownload*, GError* erreur, TelechargementWebkit* t) {
        if (std::exchange(t->echoue_, true)) return;
        t->echec = Echec::autre;
        if (erreur && erreur->domain == WEBKIT_DOWNLOAD_ERROR) {
            switch (erreur->code) {
                case WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER: t->echec = Echec::annule; break;
                case WEBKIT_DOWNLOAD_ERROR_DESTINATION: t->echec = Echec::fichier; break;
                case WEBKIT_DOWNLOAD_ERROR_NETWORK: t->echec = Echec::reseau; break;
                default: break;
            }
        } else if (erreur && erreur->domain == WEBKIT_NETWORK_ERROR) {
            t->echec = erreur->code == WEBKIT_NETWORK_ERROR_CANCELLED ? Echec::annule : Echec::reseau;
        }
        t->echoue.emit();
    }
    static void donnees(WebKitDownload*, guint64, TelechargementWebkit* t) {
        if (t->termine_ || t->echoue_) return;
        t->progression.emit();
    }
    static void fin(WebKitDownload*, TelechargementWebkit* t) {
        t->termine_ = true;
        // The engine takes a connection closed early for the end of the file: shorter than
        // the server announced, it failed.
        if (const auto total = t->total(); !t->echoue_ && total && t->recus() < *total) {
            t->echoue_ = true;
            t->echec = Echec::reseau;
            t->echoue.emit();
        }
        // Complete: only now does the file take the name it was promised.
        if (!t->echoue_ && !t->final_.empty() && !finaliserTelechargement(t->final_)) {
            t->echoue_ = true;
            t->echec = Echec::fichier;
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
    connexions_.emplace_back(telechargement, "received-data", Rappels::donnees, this);
    if (WebKitURIRequest* requete = webkit_download_get_request(telechargement)) {
        if (const gchar* uri = webkit_uri_request_get_uri(requete)) adresse = uri;
    }
    parLeNavigateur = g_object_get_data(G_OBJECT(telechargement), kMarqueNavigateur) != nullptr;
}

std::uint64_t TelechargementWebkit::recus() const {
    return webkit_download_get_received_data_length(telechargement_.get());
}

std::optional<std::uint64_t> TelechargementWebkit::total() const {
    WebKitURIResponse* reponse = webkit_download_get_response(telechargement_.get());
    const guint64 longueur = reponse ? webkit_uri_response_get_content_length(reponse) : 0;
    if (longueur == 0) return std::nullopt;
    return longueur;
}

void TelechargementWebkit::annuler() {
    // Never on one that has ended: the engine would crash.
    if (termine_ || echoue_) return;
    webkit_download_cancel(telechargement_.get());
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
