#include "window/logique/popups.hpp"

namespace sorvenia {

bool FiltrePopups::accepter(const DemandeFenetre& demande) {
    // Without a gesture the engine refuses by itself (its setting for automatic windows is
    // off): whatever it still passes on is its own choice.
    if (!demande.geste) return true;
    // A gesture the view never saw (0) is not the user's.
    if (*demande.geste == 0 || *demande.geste == dernier_) return false;
    dernier_ = *demande.geste;
    return true;
}

}  // namespace sorvenia
