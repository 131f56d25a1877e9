// The maintenance tick: studio mode, then the unloading of tabs hidden too long.

#include <chrono>

#include "settings/reglages.hpp"
#include "window/logique/onglets.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia {

namespace {
constexpr std::chrono::seconds kPeriode{5};
}

void Onglets::demarrerEntretien() {
    minuteur_ = services_.horloge.chaque(kPeriode, [this] { entretien(); });
}

void Onglets::arreterEntretien() { minuteur_.reset(); }

// Reads the setting afresh: switching it off counts at once, before a tick clears dawOuvert_.
bool Onglets::studioActif() const {
    return services_.reglages.b("ModeStudio") && dawOuvert_.has_value();
}

void Onglets::montrerStudio() {
    if (dawOuvert_) notice.emit(noticeStudio(*dawOuvert_));
}

void Onglets::entretien() {
    ++tour_;
    // The search runs on even ticks, so every 10 s.
    if (tour_ % 2 == 0) {
        // Stays empty with the setting off, so an application found earlier is cleared and
        // announced below.
        std::optional<std::string> trouve;
        if (services_.reglages.b("ModeStudio")) {
            trouve = services_.studio.trouver();
        }
        if (trouve != dawOuvert_) {
            // Stored before the signals, so that their handlers read the new value.
            dawOuvert_ = trouve;
            studioChange.emit();
            if (dawOuvert_) notice.emit(noticeStudio(*dawOuvert_));
            etatPages.emit();
        }
    }

    // Last, because its delay depends on studioActif.
    dechargeur_.dechargerLesCaches();
}

}  // namespace sorvenia
