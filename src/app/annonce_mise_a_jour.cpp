/*
 * Shows the restart notice in the first window of the list. With no window the notice and its
 * action are dropped, not kept for later.
 */
#include "app/annonce_mise_a_jour.hpp"

#include "window/fenetre.hpp"
#include "window/fenetres.hpp"

namespace sorvenia {

void annoncerVersionPrete(Fenetres& fenetres, const std::string& version, std::function<void()> redemarrer) {
    if (fenetres.vide()) return;
    Fenetre& premiere = *fenetres.toutes().front();
    premiere.bulle().montrer("La version " + version + " est prête : elle s'ouvrira au prochain lancement.",
                             "Redémarrer", std::move(redemarrer));
}

}  // namespace sorvenia
