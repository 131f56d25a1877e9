/*
 * Ownership and openness are tracked apart: `creer` stores the owning pointer, while `ajouter` and
 * `retirer` keep the plain pointers of `ouvertes_` and emit `change`. `jeter` moves a window from
 * the owners to the bin, which an idle callback empties later. `detruireToutes` frees owners and
 * bin without waiting.
 */
#include "window/fenetres.hpp"

#include <algorithm>

#include <glibmm/main.h>

#include "window/fenetre.hpp"

namespace sorvenia {

Fenetres::Fenetres() = default;

Fenetres::~Fenetres() {
    vidage_.disconnect();
    detruireToutes();
}

Fenetre& Fenetres::creer(const std::vector<std::string>& adresses, const Services& services,
                         std::function<void(Onglets&)> remplir) {
    auto fenetre = std::unique_ptr<Fenetre>(new Fenetre(*this, adresses, services, std::move(remplir)));
    // Taken before the move, which leaves `fenetre` null; the window itself keeps its address.
    auto& f = *fenetre;
    proprietaires_.push_back(std::move(fenetre));
    return f;
}

void Fenetres::ajouter(Fenetre& fenetre) {
    ouvertes_.push_back(&fenetre);
    change.emit();
}

void Fenetres::retirer(Fenetre& fenetre) {
    ouvertes_.erase(std::remove(ouvertes_.begin(), ouvertes_.end(), &fenetre), ouvertes_.end());
    change.emit();
}

void Fenetres::jeter(Fenetre& fenetre) {
    const auto it = std::find_if(proprietaires_.begin(), proprietaires_.end(),
                                 [&](const auto& f) { return f.get() == &fenetre; });
    // A window already in the bin has no owner here, so a second call does nothing.
    if (it == proprietaires_.end()) return;
    corbeille_.push_back(std::move(*it));
    proprietaires_.erase(it);
    if (!vidage_.connected()) {
        vidage_ = Glib::signal_idle().connect([this] {
            viderCorbeille();
            return false;
        });
    }
}

void Fenetres::viderCorbeille() {
    vidage_.disconnect();
    // Moved to a local first, so a destructor that calls back into this list finds a valid, empty
    // bin.
    auto c = std::move(corbeille_);
    corbeille_.clear();
    c.clear();
}

void Fenetres::detruireToutes() {
    auto toutes = std::move(proprietaires_);
    proprietaires_.clear();
    toutes.clear();
    viderCorbeille();
}

}  // namespace sorvenia
