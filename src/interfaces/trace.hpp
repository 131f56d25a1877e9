#pragma once
// Start-up trace: with SORVENIA_TRACE set in the environment, each step of the launch writes
// one line to standard error with the time since the process was started, so that the cost
// of each step is a number rather than a guess. Without it, a mark costs one flag test.

#include <string_view>

namespace sorvenia::trace {

bool active();
// Writes "sorvenia trace: <ms since the process started> ms <etape>" when active.
void marque(std::string_view etape);
// The same, only the first time this step is marked (a step reached once per view, say).
void premiere(std::string_view etape);

// With SORVENIA_TRACE_BOUCLE set as well, the first mark (the start of main) starts a timer
// of the main context's highest priority that ticks every millisecond, and each gap of 8 ms
// or more between two ticks is marked "boucle arrêtée <ms> ms" as it ends: the main loop's
// stalls. The first tick is marked "boucle : premier tour après <ms> ms", the start-up before
// the loop ran. The timer wakes the loop a thousand times a second, so it is never on otherwise.

}  // namespace sorvenia::trace
