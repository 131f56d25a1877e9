#pragma once
// The update's notices, on the oldest open window: a new version staged, or a new version
// that did not start well and was left for the previous one.

#include <functional>
#include <string>

namespace sorvenia {

class Fenetres;

// Nothing when no window is open. `redemarrer` is the notice's "Redémarrer" action.
void annoncerVersionPrete(Fenetres& fenetres, const std::string& version, std::function<void()> redemarrer);

// False when no window is open, so that it is told at a later start.
bool annoncerRetour(Fenetres& fenetres, const std::string& version);

}  // namespace sorvenia
