/*
 * Both notices go through the bubble of the first window in the list, so each function makes sure
 * the list is not empty before it takes front().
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

bool annoncerRetour(Fenetres& fenetres, const std::string& version) {
    if (fenetres.vide()) return false;
    fenetres.toutes().front()->bulle().montrer("La mise à jour n'a pas démarré correctement : SORVENIA est revenu à la version " +
                                               version + ".");
    // True says the bubble was given the text, not that anyone has read it.
    return true;
}

}  // namespace sorvenia
