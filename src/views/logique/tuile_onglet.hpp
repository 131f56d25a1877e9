#pragma once
// What the tab strip shows of one tab.

#include <string>

namespace sorvenia {

struct TuileOnglet {
    std::string url;
    std::string titre;
    bool charge = false;    // loading
    bool decharge = false;  // unloaded: no web view
    bool actif = false;
};

}  // namespace sorvenia
