#pragma once
// Where the online service lives. Read from the environment so tests and demos can point the
// browser at the local stand-in.

#include <string>

namespace sorvenia::Service {

// False when $SORVENIA_SERVICE is set but is not an http or https address with a host: the
// account features are then unavailable. Said once on standard error for each such value.
bool disponible();
// $SORVENIA_SERVICE, else "https://sorvenia.app", without trailing "/"; empty when unavailable.
std::string base();
// base() + `chemin` ("/api/vpn"); empty when unavailable.
std::string adresse(const std::string& chemin);
// $SORVENIA_DOMAINE, else the host of base(): the web domain that never goes through the relay.
// Empty when unavailable.
std::string domaine();
// "https://" + host of base() + ":3129": the default relay address; empty when unavailable.
std::string relaisParDefaut();

}  // namespace sorvenia::Service
