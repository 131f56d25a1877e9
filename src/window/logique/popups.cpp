#include "window/logique/popups.hpp"

namespace sorvenia {

bool FiltrePopups::accepter(const DemandeFenetre& demande) {
    // Without a gesture the engine refuses by itself (its setting for automatic windows is
    // off): whatever it still passes on is its own choice.
    if (!demande.geste) return true;
    // Ids only grow: one already answered, or older, or 0 (the view saw no press), is spent.
    if (*demande.geste <= dernier_) return false;
    dernier_ = *demande.geste;
    return true;
}

}  // namespace sorvenia
