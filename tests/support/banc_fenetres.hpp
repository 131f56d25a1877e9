#pragma once
// Fixture for tests that open real browser windows on the real engine: the throwaway profile
// of `BancWebkit`, one engine whose page bridge reaches the windows opened here, the list of
// those windows and the music-application detector they share. Everything it opened is
// closed before `BancWebkit` checks that nothing is left alive.

#include <memory>
#include <string>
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
    // history, the system clock, and accent changes that reach the engine's page scripts.
    Services services(Reglages& reglages);
    Services services() { return services(reglages()); }
    // A window on `adresses`, shown.
    Fenetre& ouvrir(const std::vector<std::string>& adresses, const Services& s);
    Fenetre& ouvrir(const std::vector<std::string>& adresses) { return ouvrir(adresses, services()); }

    DetecteurDaw studio_;
    Fenetres fenetres_;
    std::unique_ptr<Moteur> moteur_;
};

}  // namespace sorvenia::test
