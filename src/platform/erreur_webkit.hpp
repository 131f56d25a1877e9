#pragma once
// The engine's failures in the browser's words: which page a failed main-frame load gets, and
// what was wrong with a refused certificate.

#include <optional>

#include <gio/gio.h>

#include "engine/logique/page_erreur.hpp"

namespace sorvenia {

// None: no page at all (the user stopped the load, it became a download, the browser
// itself replaced it). `fichier`: the failed address is a local file's, whose absence the
// engine reports as GIO's "not found".
std::optional<GenreErreur> genreErreur(const GError* erreur, int redirections, bool fichier = false);

// With the relay as the proxy, whether `erreur` says the relay itself could not be reached or
// trusted: refused, unreachable, silent (packets dropped), its name unknown, its certificate
// refused. Through a
// relay that answers, a site's own failures come back as the relay's refusal instead.
bool relaisEnCause(const GError* erreur);

ProblemesCertificat problemesCertificat(GTlsCertificateFlags drapeaux);

}  // namespace sorvenia
