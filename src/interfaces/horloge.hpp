#pragma once
// Time and delayed work, behind a seam so that tests move a fake clock instead of sleeping.
// Free of GTK: the real one runs on the GLib main loop.

#include <chrono>
#include <functional>
#include <memory>

namespace sorvenia {

// Cancels its task when destroyed or when `annuler` is called: hold it in the object the
// task belongs to, so the task never outlives its owner.
class Minuterie {
public:
    virtual ~Minuterie() = default;
    virtual void annuler() = 0;
};

class Horloge {
public:
    using Instant = std::chrono::system_clock::time_point;
    virtual ~Horloge() = default;
    virtual Instant maintenant() const = 0;
    // Runs `tache` once after `delai`.
    [[nodiscard]] virtual std::unique_ptr<Minuterie> apres(std::chrono::milliseconds delai,
                                                           std::function<void()> tache) = 0;
    // Runs `tache` every `periode` until the returned handle goes.
    [[nodiscard]] virtual std::unique_ptr<Minuterie> chaque(std::chrono::milliseconds periode,
                                                            std::function<void()> tache) = 0;
};

}  // namespace sorvenia
