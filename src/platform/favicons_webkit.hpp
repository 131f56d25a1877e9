#pragma once
// The engine's favicon store: a visited page's icon for the browser, and for the internal
// pages through their scheme ("sorvenia://icones/?page=…&taille=…", engine/logique/adresse_icone).

#include <functional>
#include <string>

#include "interfaces/icone_site.hpp"

typedef struct _WebKitNetworkSession WebKitNetworkSession;
typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;
typedef struct _GCancellable GCancellable;

namespace sorvenia {

// Keeps the pages' icons in the session's cache folder, across runs.
void activerFavicons(WebKitNetworkSession* session);

// The icon kept for `page`, reduced. `fin` runs once (none when the store has no icon),
// or never once `annulation` is cancelled.
void iconeStockee(WebKitNetworkSession* session, const std::string& page, GCancellable* annulation,
                  std::function<void(IconeSite)> fin);

// Answers a request of the internal scheme `schema` for an icon: a PNG, a 404 when the
// store has none, an error when the address is malformed or the page asking is not one of
// ours (the icons tell where the user went).
void servirIcone(WebKitURISchemeRequest* requete, const std::string& schema, WebKitNetworkSession* session,
                 GCancellable* annulation);

}  // namespace sorvenia
