// The tab logic's side of closed tabs: what is kept of one, and how it comes back.

#include <algorithm>
#include <utility>

#include "window/logique/onglets.hpp"

namespace sorvenia {

std::optional<OngletFerme> Onglets::instantane(const Onglet& onglet) const {
    // A tab that never showed anything, or a fresh home page, is nothing to get back.
    const bool historique = onglet.vue ? onglet.vue->peutReculer() : onglet.etat.has_value();
    if (onglet.url.empty() || (onglet.url == accueil && !historique)) return std::nullopt;
    OngletFerme o;
    o.url = onglet.url;
    o.titre = onglet.titre;
    o.index = index(onglet).value_or(onglets_.size());
    o.fenetre = jeton_;
    // An internal page comes back as its address: its state is the bridge's, not the user's.
    if (!estInterne(onglet.url)) o.etat = onglet.vue ? onglet.vue->etatSession() : onglet.etat;
    return o;
}

FenetreFermee Onglets::instantaneFenetre() const {
    FenetreFermee f;
    for (const auto& o : onglets_) {
        auto pris = instantane(*o);
        if (!pris) continue;
        if (o == actif_) f.actif = f.onglets.size();
        f.onglets.push_back(std::move(*pris));
    }
    return f;
}

Onglet& Onglets::rouvrir(OngletFerme ferme, std::optional<std::size_t> position) {
    auto onglet = std::make_shared<Onglet>();
    onglet->url = std::move(ferme.url);
    onglet->titre = std::move(ferme.titre);
    onglet->etat = std::move(ferme.etat);
    const std::size_t i = std::min(position.value_or(onglets_.size()), onglets_.size());
    onglets_.insert(onglets_.begin() + static_cast<std::ptrdiff_t>(i), onglet);
    change.emit(ModificationOnglets::insertion(i));
    activer(*onglet);  // makes its view and loads it
    return *onglet;
}

void Onglets::remplir(FenetreFermee fenetre) {
    if (fenetre.onglets.empty()) return;
    const std::size_t premier = onglets_.size();
    for (auto& f : fenetre.onglets) {
        auto onglet = std::make_shared<Onglet>();
        onglet->url = std::move(f.url);
        onglet->titre = std::move(f.titre);
        onglet->etat = std::move(f.etat);
        onglet->decharge = true;
        demanderIcone(onglet);
        onglets_.push_back(std::move(onglet));
        change.emit(ModificationOnglets::insertion(onglets_.size() - 1));
    }
    activer(*onglets_[premier + std::min(fenetre.actif, fenetre.onglets.size() - 1)]);
}

void Onglets::chargerVue(Onglet& onglet) {
    if (auto etat = std::exchange(onglet.etat, std::nullopt); etat && onglet.vue->reprendreEtat(*etat)) return;
    onglet.vue->charger(onglet.url.empty() ? accueil : onglet.url);
}

}  // namespace sorvenia
