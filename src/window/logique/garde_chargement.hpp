#pragma once
// Gives up a main-frame load that got no response in time. The engine has no time-out of its
// own: without this, a server that never answers keeps a tab loading for ever.

#include <chrono>
#include <memory>

#include <sigc++/trackable.h>

#include "interfaces/horloge.hpp"
#include "interfaces/vue_web.hpp"

namespace sorvenia {

class GardeChargement : public sigc::trackable {
public:
    static constexpr std::chrono::seconds kDelai{60};

    // Watches `vue`, which must outlive this guard (its tab drops the guard first).
    GardeChargement(VueWeb& vue, Horloge& horloge);
    GardeChargement(const GardeChargement&) = delete;
    GardeChargement& operator=(const GardeChargement&) = delete;

    bool enAttente() const { return minuterie_ != nullptr; }  // a load waits for its response

private:
    void armer();
    void desarmer() { minuterie_.reset(); }
    void expirer();

    VueWeb& vue_;
    Horloge& horloge_;
    std::unique_ptr<Minuterie> minuterie_;  // cancelled with this guard
};

}  // namespace sorvenia
