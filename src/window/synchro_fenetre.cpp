// The profile kept in step with the account: pulls, pushes and the status line.

#include "window/fenetre.hpp"

namespace sorvenia {

void Fenetre::demarrerSynchro() {}
void Fenetre::entretienSynchro() {}
void Fenetre::synchroniser() {}
void Fenetre::envoyerProfil() {}
void Fenetre::profilChange() {}

}  // namespace sorvenia
