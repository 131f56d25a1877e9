#pragma once
// The clock on the GLib main loop: wall time, and tasks run from the main loop's timeouts.

#include "interfaces/horloge.hpp"

namespace sorvenia {

class HorlogeGlib : public Horloge {
public:
    Instant maintenant() const override;
    std::unique_ptr<Minuterie> apres(std::chrono::milliseconds delai,
                                     std::function<void()> tache) override;
    std::unique_ptr<Minuterie> chaque(std::chrono::milliseconds periode,
                                      std::function<void()> tache) override;
};

// The one clock of the running application.
Horloge& horlogeSysteme();

}  // namespace sorvenia
