// Must not compile: above the platform layer only the entry point sees its concrete classes;
// the interface gets them through the seams.
#include "platform/horloge_glib.hpp"
