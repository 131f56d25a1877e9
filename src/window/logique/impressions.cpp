// The tab logic's side of printing: the user's command and the pages' own requests.

#include "window/logique/impressions.hpp"

#include "window/logique/onglets.hpp"

namespace sorvenia {

bool LimiteImpressions::admettre(Horloge::Instant maintenant) {
    while (!admises_.empty() && maintenant - admises_.front() >= kPeriode) admises_.pop_front();
    if (admises_.size() >= kMaximum) return false;
    admises_.push_back(maintenant);
    return true;
}

void Onglets::imprimer() {
    if (actif_ && actif_->vue) actif_->vue->imprimer();
}

void Onglets::suivreImpressions(const std::shared_ptr<Onglet>& onglet) {
    std::weak_ptr<Onglet> faible = onglet;
    // The count goes with the view: a new page in the same view does not start afresh.
    onglet->vue->impressionDemandee = [this, faible, limite = LimiteImpressions{}]() mutable {
        auto o = faible.lock();
        // A hidden tab never raises a dialog over the one the user is looking at.
        if (!o || !o->vue || o != actif_) return false;
        return limite.admettre(services_.horloge.maintenant());
    };
}

}  // namespace sorvenia
