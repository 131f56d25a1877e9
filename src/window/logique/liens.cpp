// Links the user opens elsewhere than in their page: a tab behind or in front, placed in the
// run of tabs opened from the same one, or a new window.

#include "window/logique/onglets.hpp"

namespace sorvenia {

Onglet& Onglets::ouvrirLien(Onglet& ouvreur, const std::string& adresse, bool devant) {
    const auto source = partage(ouvreur);
    std::size_t i = onglets_.size();
    if (source) {
        i = *index(*source) + 1;
        // Still the same run: after the last tab of it, wherever the user has moved it since.
        if (ouvreur_.lock() == source) {
            if (auto dernier = dernierOuvert_.lock()) {
                if (const auto j = index(*dernier)) i = *j + 1;
            }
        }
    }
    auto onglet = std::make_shared<Onglet>();
    onglet->url = adresse;
    onglets_.insert(onglets_.begin() + static_cast<std::ptrdiff_t>(i), onglet);
    change.emit(ModificationOnglets::insertion(i));
    creer(*onglet, nullptr);
    if (onglet->vue) onglet->vue->charger(adresse);
    if (devant) {
        activer(*onglet);  // which ends the run
    } else {
        // Hidden from the start: unloaded in time like any tab left behind.
        onglet->cacheDepuis = services_.horloge.maintenant();
        if (source) {
            ouvreur_ = source;
            dernierOuvert_ = onglet;
        }
    }
    return *onglet;
}

void Onglets::suivreLiens(const std::shared_ptr<Onglet>& onglet) {
    VueWeb& vue = *onglet->vue;
    std::weak_ptr<Onglet> faible = onglet;
    onglet->observations.push_back(vue.lienAilleurs.connect([this, faible](const std::string& adresse,
                                                                           DispositionLien disposition) {
        auto o = faible.lock();
        if (!o || !index(*o)) return;
        switch (disposition) {
        case DispositionLien::ongletFond: ouvrirLien(*o, adresse, false); break;
        case DispositionLien::ongletPremierPlan: ouvrirLien(*o, adresse, true); break;
        case DispositionLien::fenetre: fenetreDemandee.emit(adresse); break;
        }
    }));
    // The opener leaving its page ends its run.
    onglet->observations.push_back(vue.chargementDemarre.connect([this, faible] {
        if (auto o = faible.lock(); o && ouvreur_.lock() == o) finirSuite();
    }));
}

}  // namespace sorvenia
