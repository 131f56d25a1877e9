#include <chrono>
#include <cstdint>

#include "settings/reglages.hpp"
#include "window/logique/dechargeur.hpp"
#include "window/logique/onglets.hpp"

namespace sorvenia {

namespace {
// Well under the 5 s tick, so that a tab has at most one question out at a time.
constexpr std::chrono::milliseconds kDelaiQuestion{2000};
}

void Dechargeur::dechargerLesCaches() {
    const std::int64_t minutes = onglets_.studioActif() ? 2 : onglets_.reglages().n("DechargementMinutes");
    if (minutes <= 0) return;
    // A delay too long to count in seconds means: never.
    const auto limite =
        std::chrono::duration_cast<std::chrono::minutes>(Horloge::Instant::duration::max());
    if (minutes >= limite.count()) return;
    const auto delai = std::chrono::duration_cast<Horloge::Instant::duration>(
        std::chrono::minutes{minutes});
    const auto maintenant = onglets_.horloge().maintenant();
    for (const auto& o : onglets_.onglets()) {
        if (o.get() == onglets_.actif() || !o->vue) continue;
        if (o->cacheDepuis > maintenant) continue;  // never hidden
        if (maintenant - o->cacheDepuis > delai) dechargerSiRienNeSePerd(o);
    }
}

bool Dechargeur::retenu(const Onglet& onglet) const {
    if (onglet.telechargements > 0) return true;
    return onglet.vue && (onglet.vue->joueDuSon() || onglet.vue->capture());
}

void Dechargeur::dechargerSiRienNeSePerd(const std::shared_ptr<Onglet>& onglet) {
    if (onglet->question || retenu(*onglet)) return;
    auto question = std::make_shared<int>(0);
    onglet->question = question;  // before asking: the answer may come at once
    std::weak_ptr<Onglet> faible = onglet;
    std::weak_ptr<void> jeton = question;
    const auto cacheDepuis = onglet->cacheDepuis;
    onglet->vue->texteSaisi(kDelaiQuestion, vivant_.garder([this, faible, jeton, cacheDepuis](std::optional<bool> saisi) {
        auto o = faible.lock();
        if (!o) return;
        auto j = jeton.lock();
        if (!j || j != o->question) return;  // the view went meanwhile
        o->question.reset();
        // Typed text, or a page too busy to say: kept, and asked again at a later tick.
        if (saisi != false) return;
        // Still hidden since the same moment, and nothing else started meanwhile.
        if (o.get() == onglets_.actif() || !o->vue || o->cacheDepuis != cacheDepuis) return;
        if (!onglets_.index(*o) || retenu(*o)) return;
        onglets_.decharger(*o);
    }));
}

}  // namespace sorvenia
