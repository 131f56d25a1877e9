#pragma once
// A plain HTTP server on loopback that answers every request in one bad way, for the bounds
// of the clients that read the service: a body that never ends, a header block that never
// ends, a body that drips one byte at a time. It sends at most 256 MiB a connection, so that
// a client without bounds fails its test instead of holding the machine.

#include <cstdint>
#include <string>

#include <gio/gio.h>

#include "interfaces/gobjet.hpp"

namespace sorvenia::test {

class ServeurHostile {
public:
    enum class Facon { corpsSansFin, entetesSansFin, goutteAGoutte };

    explicit ServeurHostile(Facon facon);
    ~ServeurHostile();
    ServeurHostile(const ServeurHostile&) = delete;
    ServeurHostile& operator=(const ServeurHostile&) = delete;

    unsigned port() const { return port_; }
    std::string adresse(const std::string& chemin) const;
    // Requests received, and bytes sent on all of them.
    int requetes() const { return requetes_; }
    std::uint64_t envoyes() const { return envoyes_; }
    // Whether the client closed a connection while this server was still sending.
    bool coupe() const { return coupe_; }

private:
    struct Connexion;
    static void ecrireSuite(Connexion* c);

    Facon facon_;
    GObjet<GSocketService> service_;
    ConnexionG entrante_;
    unsigned port_ = 0;
    int requetes_ = 0;
    std::uint64_t envoyes_ = 0;
    bool coupe_ = false;
    int ouvertes_ = 0;
    bool fini_ = false;
};

}  // namespace sorvenia::test
