// Must not compile: the core has no window on its include path.
#include "window/fenetre.hpp"
