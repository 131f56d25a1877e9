#pragma once
// The one way tests wait: turn the main loop until what they wait for can be observed, with a
// time-out so that a hang fails the test instead of stalling it. Delays are generous (the
// machine may be loaded); a condition met returns at once.

#include <chrono>
#include <functional>

namespace sorvenia::test {

// Runs the main loop until `condition` holds; false when `delai` ran out first.
bool attendre(const std::function<bool()>& condition, std::chrono::milliseconds delai = std::chrono::seconds(20));
// Runs the main loop for `duree`: pending events and redraws run, and what must not happen
// has its chance.
void laisserTourner(std::chrono::milliseconds duree = std::chrono::milliseconds(50));

}  // namespace sorvenia::test
