#include "window/logique/garde_chargement.hpp"

namespace sorvenia {

GardeChargement::GardeChargement(VueWeb& vue, Horloge& horloge) : vue_(vue), horloge_(horloge) {
    // Tied to this trackable: cut when the guard goes, even if the view stays a while.
    vue.chargementDemarre.connect(sigc::mem_fun(*this, &GardeChargement::armer));
    vue.chargementEngage.connect(sigc::mem_fun(*this, &GardeChargement::desarmer));
    vue.chargementFini.connect(sigc::mem_fun(*this, &GardeChargement::desarmer));
}

void GardeChargement::armer() {
    // Each new load gets the whole delay: it replaced the one before.
    minuterie_ = horloge_.apres(kDelai, [this] { expirer(); });
}

void GardeChargement::expirer() {
    auto fini = std::move(minuterie_);  // freed once this task has returned
    vue_.expirer();
}

}  // namespace sorvenia
