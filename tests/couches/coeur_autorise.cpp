// Compiles: what the core may use, through the same include root as the forbidden cases.
#include "engine/logique/pont.hpp"
#include "interfaces/vue_web.hpp"
#include "window/logique/onglets.hpp"
