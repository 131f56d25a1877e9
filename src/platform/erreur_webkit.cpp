#include "platform/erreur_webkit.hpp"

#include <webkit/webkit.h>

namespace sorvenia {

namespace {
// The policy error of a load the content blocker refused ("The URL was blocked by a content
// blocker"), seen with 2.50; the engine's header names no such code.
constexpr int kBloqueeParLeFiltre = 104;

bool horsLigne() { return !g_network_monitor_get_network_available(g_network_monitor_get_default()); }
}  // namespace

std::optional<GenreErreur> genreErreur(const GError* erreur, int redirections, bool fichier) {
    if (!erreur) return GenreErreur::autre;
    const GQuark domaine = erreur->domain;
    const int code = erreur->code;
    if (domaine == G_IO_ERROR) {
        switch (code) {
        case G_IO_ERROR_CANCELLED: return std::nullopt;
        case G_IO_ERROR_CONNECTION_REFUSED: return GenreErreur::refusee;
        case G_IO_ERROR_TIMED_OUT: return GenreErreur::expiree;
        case G_IO_ERROR_CONNECTION_CLOSED:  // also BROKEN_PIPE
        case G_IO_ERROR_PARTIAL_INPUT:
            return GenreErreur::interrompue;
        case G_IO_ERROR_NETWORK_UNREACHABLE:
        case G_IO_ERROR_HOST_UNREACHABLE:
            // One host out of reach is not the machine being offline.
            return horsLigne() ? GenreErreur::horsLigne : GenreErreur::autre;
        case G_IO_ERROR_NOT_FOUND: return fichier ? GenreErreur::fichierAbsent : GenreErreur::introuvable;
        default: return GenreErreur::autre;
        }
    }
    if (domaine == G_RESOLVER_ERROR) {
        // A temporary failure is what a machine without any network gets for every name.
        return code == G_RESOLVER_ERROR_TEMPORARY_FAILURE && horsLigne() ? GenreErreur::horsLigne
                                                                          : GenreErreur::introuvable;
    }
    if (domaine == G_TLS_ERROR) return GenreErreur::securite;
    if (domaine == WEBKIT_NETWORK_ERROR) {
        if (code == WEBKIT_NETWORK_ERROR_CANCELLED) return std::nullopt;
        if (code == WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST) return GenreErreur::fichierAbsent;
        return redirections >= 20 ? GenreErreur::redirections : GenreErreur::autre;
    }
    if (domaine == WEBKIT_POLICY_ERROR) {
        switch (code) {
        // A download, or a navigation the view itself turned down: nothing failed.
        case WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE:
        case WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE:
            return std::nullopt;
        case WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT: return GenreErreur::portInterdit;
        case kBloqueeParLeFiltre: return GenreErreur::bloquee;
        default: return GenreErreur::autre;
        }
    }
    // The engine's own errors carry no domain; following redirections without end is one.
    if (redirections >= 20) return GenreErreur::redirections;
    return GenreErreur::autre;
}

bool relaisEnCause(const GError* erreur) {
    if (!erreur) return false;
    if (erreur->domain == G_IO_ERROR) {
        switch (erreur->code) {
        // A relay that drops every packet: the engine gives the connection up after 10 s with
        // this code (a load the user stopped or replaced carries the engine's own).
        case G_IO_ERROR_CANCELLED:
        case G_IO_ERROR_CONNECTION_REFUSED:
        case G_IO_ERROR_TIMED_OUT:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
        case G_IO_ERROR_HOST_UNREACHABLE:
            return true;
        default: return false;
        }
    }
    if (erreur->domain == G_RESOLVER_ERROR) return true;  // only the relay's name is looked up here
    // A site's refused certificate takes the certificate page's way, never this one.
    return erreur->domain == G_TLS_ERROR && erreur->code == G_TLS_ERROR_BAD_CERTIFICATE;
}

ProblemesCertificat problemesCertificat(GTlsCertificateFlags d) {
    ProblemesCertificat p;
    p.autoriteInconnue = d & G_TLS_CERTIFICATE_UNKNOWN_CA;
    p.mauvaisNom = d & G_TLS_CERTIFICATE_BAD_IDENTITY;
    p.pasEncoreValide = d & G_TLS_CERTIFICATE_NOT_ACTIVATED;
    p.expire = d & G_TLS_CERTIFICATE_EXPIRED;
    p.revoque = d & G_TLS_CERTIFICATE_REVOKED;
    p.algorithmeFaible = d & G_TLS_CERTIFICATE_INSECURE;
    p.autre = d & G_TLS_CERTIFICATE_GENERIC_ERROR;
    return p;
}

}  // namespace sorvenia
