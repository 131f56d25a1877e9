#pragma once
// Variables the browser sets in its own environment for the processes it is made of (its
// interface and the engine's processes, which inherit them), and which a desktop application
// it opens must not inherit: that one chooses for itself.

#include <string>
#include <vector>

namespace sorvenia::environnement {

// Sets `nom` to `valeur` unless the user's environment already gives it; true when set.
bool poserPourSoi(const std::string& nom, const std::string& valeur);

// Takes `nom` back out, if poserPourSoi() set it.
void retirer(const std::string& nom);

// Every variable poserPourSoi() set and that is still set, in the order set.
std::vector<std::string> posees();

// This process's environment without them, as NAME=VALUE entries, for a program it starts.
std::vector<std::string> sansLesNotres();

}  // namespace sorvenia::environnement
