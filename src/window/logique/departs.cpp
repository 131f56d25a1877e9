/*
 * Lets a tab close once its page agrees, and finds which of several tabs would hold the user back.
 * The poll keeps its answers and a countdown in one shared block owned by the callbacks, since
 * pages may reply at once or later, in whatever order. The last reply hands over the list.
 */
#include "window/logique/departs.hpp"

#include "window/logique/onglets.hpp"

namespace sorvenia {

void Onglets::demanderFermeture(Onglet& onglet) {
    auto cible = partage(onglet);
    if (!cible) return;
    if (!cible->vue) return fermer(*cible);
    // Held weakly, so a pending question does not keep the tab alive; if it went meanwhile,
    // nothing is closed.
    cible->vue->demanderDepart(vivant_.garder([faible = std::weak_ptr<Onglet>(cible), this](bool partir) {
        auto o = faible.lock();
        if (partir && o) fermer(*o);
    }));
}

void sonderDeparts(const std::vector<std::shared_ptr<Onglet>>& onglets,
                   std::function<void(std::vector<std::weak_ptr<Onglet>>)> fin) {
    struct Sondage {
        std::vector<std::weak_ptr<Onglet>> onglets;
        std::vector<bool> retient;
        std::size_t attendus = 0;
        std::function<void(std::vector<std::weak_ptr<Onglet>>)> fin;
        void terminer() {
            std::vector<std::weak_ptr<Onglet>> retenants;
            for (std::size_t i = 0; i < onglets.size(); ++i) {
                if (retient[i]) retenants.push_back(onglets[i]);
            }
            // Emptied before the call, so what fin captured is released even if a page's callback
            // still holds this block.
            std::exchange(fin, {})(std::move(retenants));
        }
    };
    auto sondage = std::make_shared<Sondage>();
    sondage->fin = std::move(fin);
    std::vector<VueWeb*> vues;
    for (const auto& o : onglets) {
        if (!o->vue) continue;
        sondage->onglets.push_back(o);
        vues.push_back(o->vue.get());
    }
    sondage->retient.assign(vues.size(), false);
    sondage->attendus = vues.size() + 1;  // and this call, so that answers given at once wait
    for (std::size_t i = 0; i < vues.size(); ++i) {
        vues[i]->sonderDepart([sondage, i](bool retient) {
            sondage->retient[i] = retient;
            if (--sondage->attendus == 0) sondage->terminer();
        });
    }
    // With two views the count starts at 3; two immediate answers leave 1, and this line ends the
    // poll. With no view, 1 falls to 0 here and fin gets an empty list.
    if (--sondage->attendus == 0) sondage->terminer();
}

std::string texteDeparts(std::size_t nombre) {
    const std::string ou = nombre > 1 ? "dans " + std::to_string(nombre) + " onglets" : "dans un onglet";
    return "Ce que tu as saisi " + ou + " pourrait être perdu.";
}

}  // namespace sorvenia
