#pragma once
// A clock that moves only when a test says so: tasks fall due as time is advanced and run in
// the order of their due times, exactly as the main loop would run them.

#include <cstddef>
#include <memory>

#include "interfaces/horloge.hpp"

namespace sorvenia::test {

class HorlogeFactice : public Horloge {
public:
    // Starts at a fixed, arbitrary date so that tests are repeatable.
    HorlogeFactice();
    ~HorlogeFactice() override;

    Instant maintenant() const override;
    std::unique_ptr<Minuterie> apres(std::chrono::milliseconds delai,
                                     std::function<void()> tache) override;
    std::unique_ptr<Minuterie> chaque(std::chrono::milliseconds periode,
                                      std::function<void()> tache) override;

    // Moves time forward, running every task that falls due on the way (and those they
    // schedule, if due in time). `avancer(0ms)` runs what is due now, like one idle turn.
    void avancer(std::chrono::milliseconds duree);
    // Number of tasks still scheduled.
    std::size_t enAttente() const;

    struct Etat;  // shared with the handles it gives out

private:
    std::shared_ptr<Etat> etat_;
};

}  // namespace sorvenia::test
