/*
 * Keeps closed tabs and closed windows in two separate bounded stacks, newest at the front.
 * Entries are stamped as they go in, and `change` is emitted only after the deque has its final
 * contents, so a listener that reads them back sees the new state.
 */
#include "window/logique/onglets_fermes.hpp"

namespace sorvenia {

void OngletsFermes::empiler(OngletFerme onglet) {
    onglet.fermeLe = maintenant();
    onglets_.push_front(std::move(onglet));
    if (onglets_.size() > kOnglets) onglets_.pop_back();
    change.emit();
}

void OngletsFermes::empiler(FenetreFermee fenetre) {
    if (fenetre.onglets.empty()) return;
    // An index past the end falls back to the first tab, which the emptiness test above
    // guarantees.
    if (fenetre.actif >= fenetre.onglets.size()) fenetre.actif = 0;
    fenetre.fermeeLe = maintenant();
    fenetres_.push_front(std::move(fenetre));
    if (fenetres_.size() > kFenetres) fenetres_.pop_back();
    change.emit();
}

std::optional<OngletFerme> OngletsFermes::depilerOnglet() {
    if (onglets_.empty()) return std::nullopt;
    auto o = std::move(onglets_.front());
    onglets_.pop_front();
    change.emit();
    return o;
}

std::optional<FenetreFermee> OngletsFermes::depilerFenetre() {
    if (fenetres_.empty()) return std::nullopt;
    auto f = std::move(fenetres_.front());
    fenetres_.pop_front();
    change.emit();
    return f;
}

void OngletsFermes::oublierDepuis(Horloge::Instant depuis) {
    // Both erasures can only shrink, so equal sums mean nothing went.
    const auto avant = onglets_.size() + fenetres_.size();
    std::erase_if(onglets_, [&](const OngletFerme& o) { return o.fermeLe >= depuis; });
    std::erase_if(fenetres_, [&](const FenetreFermee& f) { return f.fermeeLe >= depuis; });
    if (onglets_.size() + fenetres_.size() != avant) change.emit();
}

}  // namespace sorvenia
