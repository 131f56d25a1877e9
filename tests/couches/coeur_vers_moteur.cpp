// Must not compile: the core has no engine shell on its include path.
#include "engine/moteur.hpp"
