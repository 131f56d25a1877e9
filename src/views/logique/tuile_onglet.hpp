#pragma once
// What the tab strip shows of one tab.

#include <string>

#include "interfaces/icone_site.hpp"

namespace sorvenia {

struct TuileOnglet {
    std::string url;
    std::string titre;
    bool charge = false;    // loading
    bool decharge = false;  // unloaded: no web view
    bool actif = false;
    bool capture = false;   // its page uses the camera, the microphone or the screen
    IconeSite icone;        // its site's; none: the symbol of its address
};

}  // namespace sorvenia
