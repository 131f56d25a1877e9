#pragma once
// The engine's failures in the browser's words: which page a failed main-frame load gets, and
// what was wrong with a refused certificate.

#include <optional>

#include <gio/gio.h>

#include "engine/logique/page_erreur.hpp"

namespace sorvenia {

// None: no page at all (the user stopped the load, it became a download, the browser
// itself replaced it).
std::optional<GenreErreur> genreErreur(const GError* erreur, int redirections);

ProblemesCertificat problemesCertificat(GTlsCertificateFlags drapeaux);

}  // namespace sorvenia
