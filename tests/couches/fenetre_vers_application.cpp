// Must not compile: the window has no application object on its include path.
#include "app/delegue.hpp"
