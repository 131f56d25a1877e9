// The maintenance tick: studio mode and the unloading of tabs hidden too long.

#include <chrono>
#include <cstdint>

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

bool Onglets::studioActif() const {
    return services_.reglages.b("ModeStudio") && dawOuvert_.has_value();
}

void Onglets::montrerStudio() {
    if (dawOuvert_) notice.emit(noticeStudio(*dawOuvert_));
}

void Onglets::entretien() {
    ++tour_;
    if (tour_ % 2 == 0) {
        std::optional<std::string> trouve;
        if (services_.reglages.b("ModeStudio")) {
            trouve = services_.studio.trouver();
        }
        if (trouve != dawOuvert_) {
            dawOuvert_ = trouve;
            studioChange.emit();
            if (dawOuvert_) notice.emit(noticeStudio(*dawOuvert_));
            etatPages.emit();
        }
    }

    dechargerLesCaches();
}

void Onglets::dechargerLesCaches() {
    const std::int64_t minutes = studioActif() ? 2 : services_.reglages.n("DechargementMinutes");
    if (minutes <= 0) return;
    // A delay too long to count in seconds means: never.
    const auto limite =
        std::chrono::duration_cast<std::chrono::minutes>(Horloge::Instant::duration::max());
    if (minutes >= limite.count()) return;
    const auto delai = std::chrono::duration_cast<Horloge::Instant::duration>(
        std::chrono::minutes{minutes});
    const auto maintenant = services_.horloge.maintenant();
    for (const auto& o : onglets_) {
        if (o == actif_ || !o->vue) continue;
        if (o->cacheDepuis > maintenant) continue;  // never hidden
        if (maintenant - o->cacheDepuis > delai) dechargerSiRienNeSePerd(o);
    }
}

}  // namespace sorvenia
