#pragma once
// Where the online service lives. Read from the environment so tests and demos can point the
// browser at the local stand-in.

#include <string>

namespace sorvenia::Service {

// $SORVENIA_SERVICE, else "https://sorvenia.app"; no trailing slash added or removed.
std::string base();
// $SORVENIA_DOMAINE, else the host of base(): the web domain that never goes through the relay.
std::string domaine();
// "https://" + host of base() + ":3129": the default relay address.
std::string relaisParDefaut();
// Whether base() is an address with a host: without one nothing of the service can work.
bool disponible();

}  // namespace sorvenia::Service
