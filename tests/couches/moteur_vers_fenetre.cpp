// Must not compile: the engine shell has no window on its include path.
#include "window/fenetre.hpp"
