// Unloading a hidden tab only when nothing the user is doing would be lost: sound playing,
// a camera, microphone or screen capture, a download, text typed and not sent.

#include <chrono>

#include "window/logique/onglets.hpp"

namespace sorvenia {

namespace {
// Well under the 5 s tick, so that a tab has at most one question out at a time.
constexpr std::chrono::milliseconds kDelaiQuestion{2000};
}

bool Onglets::retenu(const Onglet& onglet) const {
    if (onglet.telechargements > 0) return true;
    return onglet.vue && (onglet.vue->joueDuSon() || onglet.vue->capture());
}

void Onglets::dechargerSiRienNeSePerd(const std::shared_ptr<Onglet>& onglet) {
    if (onglet->question || retenu(*onglet)) return;
    auto question = std::make_shared<int>(0);
    onglet->question = question;  // before asking: the answer may come at once
    std::weak_ptr<Onglets*> soi = soi_;
    std::weak_ptr<Onglet> faible = onglet;
    std::weak_ptr<void> jeton = question;
    const auto cacheDepuis = onglet->cacheDepuis;
    onglet->vue->texteSaisi(kDelaiQuestion, [soi, faible, jeton, cacheDepuis](std::optional<bool> saisi) {
        auto s = soi.lock();
        auto o = faible.lock();
        if (!s || !*s || !o) return;
        auto j = jeton.lock();
        if (!j || j != o->question) return;  // the view went meanwhile
        o->question.reset();
        // Typed text, or a page too busy to say: kept, and asked again at a later tick.
        if (saisi != false) return;
        Onglets& onglets = **s;
        // Still hidden since the same moment, and nothing else started meanwhile.
        if (o == onglets.actif_ || !o->vue || o->cacheDepuis != cacheDepuis) return;
        if (!onglets.index(*o) || onglets.retenu(*o)) return;
        onglets.decharger(*o);
    });
}

}  // namespace sorvenia
