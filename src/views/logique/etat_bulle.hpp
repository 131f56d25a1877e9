#pragma once
// The notice bubble's content and timing, without drawing: shown with a 0.2 s fade-in,
// faded out over 0.25 s after 5 s (9 s with an action button) or on a press, then hidden.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <sigc++/signal.h>

#include "interfaces/horloge.hpp"

namespace sorvenia {

class EtatBulle {
public:
    explicit EtatBulle(Horloge& horloge);
    EtatBulle(const EtatBulle&) = delete;
    EtatBulle& operator=(const EtatBulle&) = delete;

    // Replaces the notice on screen; an empty `action` means no button.
    void montrer(std::string texte, std::string action = {}, std::function<void()> quandAction = {});
    // A press anywhere on the bubble closes it; on the button it also runs the action.
    void presser(bool surAction);

    const std::string& texte() const { return texte_; }
    const std::string& action() const { return action_; }
    bool avecAction() const { return !action_.empty(); }
    bool visible() const { return visible_; }
    double opacite() const { return opacite_; }

    // Emitted whenever the content, the opacity or the visibility changes.
    sigc::signal<void()> change;

private:
    void fermer();
    void animer(double cible, std::chrono::milliseconds duree, bool cacherALaFin);
    void pas();

    Horloge& horloge_;
    std::string texte_;
    std::string action_;
    std::function<void()> quandAction_;
    bool visible_ = false;
    double opacite_ = 0;

    double depart_ = 0;
    double cible_ = 0;
    Horloge::Instant debut_{};
    std::chrono::milliseconds dureeAnimation_{0};
    bool cacherALaFin_ = false;

    // Declared last: destroyed first, so no task runs on a half-destroyed bubble.
    std::unique_ptr<Minuterie> cacher_;
    std::unique_ptr<Minuterie> animation_;
};

}  // namespace sorvenia
