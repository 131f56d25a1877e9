#pragma once
// The notice that a new version is staged, on the oldest open window.

#include <functional>
#include <string>

namespace sorvenia {

class Fenetres;

// Nothing when no window is open. `redemarrer` is the notice's "Redémarrer" action.
void annoncerVersionPrete(Fenetres& fenetres, const std::string& version, std::function<void()> redemarrer);

}  // namespace sorvenia
