#include "views/logique/etat_bulle.hpp"

#include <algorithm>

#include "views/logique/geometrie_bulle.hpp"

namespace sorvenia {

namespace {
constexpr std::chrono::milliseconds apparition{200};
constexpr std::chrono::milliseconds disparition{250};
constexpr std::chrono::milliseconds image{16};  // one animation step, about 60 per second
}  // namespace

EtatBulle::EtatBulle(Horloge& horloge) : horloge_(horloge) {}

void EtatBulle::montrer(std::string texte, std::string action, std::function<void()> quandAction) {
    texte_ = std::move(texte);
    action_ = std::move(action);
    quandAction_ = std::move(quandAction);
    visible_ = true;
    opacite_ = 0;
    change.emit();
    // Replacing the running animation also drops a fade-out still under way, so the new
    // notice is never hidden by the end of the old one.
    animer(1, apparition, false);
    // A new notice gets its full time; the older notice's timer can no longer hide it.
    cacher_ = horloge_.apres(bulle::duree(avecAction()), [this] { fermer(); });
}

void EtatBulle::presser(bool surAction) {
    // Close first: an action that shows a notice of its own must not see it faded out.
    // The closure is copied because it may replace itself (a new notice) while it runs.
    const auto quand = surAction ? quandAction_ : std::function<void()>{};
    fermer();
    if (quand) quand();
}

void EtatBulle::fermer() {
    if (!visible_) return;
    animer(0, disparition, true);
}

void EtatBulle::animer(double cible, std::chrono::milliseconds duree, bool cacherALaFin) {
    depart_ = opacite_;
    cible_ = cible;
    debut_ = horloge_.maintenant();
    dureeAnimation_ = duree;
    cacherALaFin_ = cacherALaFin;
    animation_ = horloge_.chaque(image, [this] { pas(); });
}

void EtatBulle::pas() {
    const auto ecoule = horloge_.maintenant() - debut_;
    const double avancement =
        std::clamp(std::chrono::duration<double>(ecoule) / std::chrono::duration<double>(dureeAnimation_), 0.0, 1.0);
    opacite_ = depart_ + (cible_ - depart_) * avancement;
    if (avancement >= 1) {
        // Stopped, not destroyed: this very task is running.
        animation_->annuler();
        if (cacherALaFin_) visible_ = false;
    }
    change.emit();
}

}  // namespace sorvenia
