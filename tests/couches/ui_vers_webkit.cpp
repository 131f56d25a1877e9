// Must not compile: above the platform layer, WebKit is not on the include path.
#include <webkit/webkit.h>
