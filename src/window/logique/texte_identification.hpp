#pragma once
// What the sign-in card says: who asks, in what words of its own (its realm, cut and quoted
// as the server's, never as ours), whether the last try was refused, and whether the
// password would travel in the clear.

#include <string>

#include "interfaces/vue_web.hpp"

namespace sorvenia {

std::string enteteIdentification(const DemandeIdentification& demande);
std::string texteIdentification(const DemandeIdentification& demande);

}  // namespace sorvenia
