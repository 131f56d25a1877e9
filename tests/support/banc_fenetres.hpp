#pragma once
// Fixture for tests that open real browser windows on the real engine: the throwaway profile
// of `BancWebkit`, one engine whose page bridge reaches the windows opened here, the list of
// those windows and the music-application detector they share. Everything it opened is
// closed before `BancWebkit` checks that nothing is left alive.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/moteur.hpp"
#include "support/webkit_banc.hpp"
#include "window/fenetre.hpp"
#include "window/fenetres.hpp"
#include "window/logique/services.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia::test {

class BancFenetres : public BancWebkit {
protected:
    BancFenetres();
    ~BancFenetres() override;

    // Made at first use, so that a test can change the settings it starts with (the blocker).
    Moteur& moteur();
    // What a window is given: this engine, `reglages` (the fixture's by default), the fixture's
    // history, the system clock, accent changes that reach the engine's page scripts, and the
    // pages' commands (one object per settings, synchronisation and VPN, as the application has
    // one: windows given the same hear each other).
    Services services(Reglages& reglages, Synchronisation* synchro = nullptr, ConnexionVpn* vpn = nullptr);
    Services services() { return services(reglages()); }
    // A window on `adresses`, shown.
    Fenetre& ouvrir(const std::vector<std::string>& adresses, const Services& s);
    Fenetre& ouvrir(const std::vector<std::string>& adresses) { return ouvrir(adresses, services()); }

    // What the pages asked the engine to clear, in order (the engine clears it too).
    struct DonneesEffacees {
        bool cookies, caches;
        std::chrono::microseconds periode;
        friend bool operator==(const DonneesEffacees&, const DonneesEffacees&) = default;
    };
    std::vector<DonneesEffacees> donneesEffacees_;

    DetecteurDaw studio_;
    std::map<std::tuple<const Reglages*, Synchronisation*, ConnexionVpn*>, std::unique_ptr<CommandesPages>> commandes_;
    Fenetres fenetres_;
    std::unique_ptr<Moteur> moteur_;
};

}  // namespace sorvenia::test
