#include "views/logique/suivi_pointeur.hpp"

namespace sorvenia {

bool SuiviPointeur::bouge(double x, double y, std::uint32_t temps) {
    const Point p{x, y};
    const bool different = dernier_ != p;
    dernier_ = p;  // a repeated report still says where the pointer is
    return temps != 0 && different;
}

}  // namespace sorvenia
