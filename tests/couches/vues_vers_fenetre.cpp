// Must not compile: the views have no window on their include path.
#include "window/fenetre.hpp"
