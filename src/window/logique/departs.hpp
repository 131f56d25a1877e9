#pragma once
// Leaving pages that may hold text the user typed: a tab closed by the user asks its page
// first; a window or the whole browser closing asks every page without the user and then
// puts one question for all those that would hold the user back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "window/logique/onglet.hpp"

namespace sorvenia {

// Asks each tab's page, without the user, whether it would hold the user back; `fin` gets
// those that would, in the tabs' order, once every page answered (at once when none can).
void sonderDeparts(const std::vector<std::shared_ptr<Onglet>>& onglets,
                   std::function<void(std::vector<std::weak_ptr<Onglet>> retenants)> fin);

// The one question's text for `nombre` such tabs.
std::string texteDeparts(std::size_t nombre);

}  // namespace sorvenia
