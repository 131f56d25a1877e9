// Must not compile: the engine shell reaches the web engine through its interface only.
#include "platform/moteur_webkit.hpp"
