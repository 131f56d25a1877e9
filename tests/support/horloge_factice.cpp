/*
 * Keeps simulated time and a table of tasks in one shared state. Scheduling only adds an entry and
 * returns a handle; nothing runs until avancer, which jumps from one due time to the next and
 * calls each task on the caller's stack. The handles refer to the state weakly, so one may outlive
 * the clock and its cancellation then does nothing.
 */
#include "support/horloge_factice.hpp"

#include <algorithm>
#include <map>
#include <tuple>

namespace sorvenia::test {

struct HorlogeFactice::Etat {
    struct Tache {
        Instant echeance;
        std::chrono::milliseconds periode{0};  // 0: once
        std::uint64_t ordre = 0;                // ties run in order of scheduling
        std::shared_ptr<std::function<void()>> fonction;
    };
    Instant maintenant;
    // One counter gives both task numbers and tie-breaking ranks, so a later scheduling has a
    // higher rank.
    std::uint64_t suivant = 1;
    std::map<std::uint64_t, Tache> taches;
};

namespace {

class MinuterieFactice : public Minuterie {
public:
    MinuterieFactice(std::weak_ptr<HorlogeFactice::Etat> etat, std::uint64_t id)
        : etat_(std::move(etat)), id_(id) {}
    // Dropping the handle cancels the task, so the caller must keep it for as long as the task
    // should run.
    ~MinuterieFactice() override { annuler(); }
    void annuler() override {
        if (auto etat = etat_.lock()) etat->taches.erase(id_);
    }

private:
    std::weak_ptr<HorlogeFactice::Etat> etat_;
    std::uint64_t id_;
};

}  // namespace

HorlogeFactice::HorlogeFactice() : etat_(std::make_shared<Etat>()) {
    // 2024-03-01 12:00:00 UTC
    etat_->maintenant = Instant{} + std::chrono::seconds{1709294400};
}

HorlogeFactice::~HorlogeFactice() = default;

Horloge::Instant HorlogeFactice::maintenant() const { return etat_->maintenant; }

std::unique_ptr<Minuterie> HorlogeFactice::apres(std::chrono::milliseconds delai,
                                                 std::function<void()> tache) {
    const auto id = etat_->suivant++;
    // A negative delay counts as zero: the task is due at once but still waits for avancer.
    etat_->taches[id] = {etat_->maintenant + std::max(delai, std::chrono::milliseconds{0}),
                         std::chrono::milliseconds{0}, id,
                         std::make_shared<std::function<void()>>(std::move(tache))};
    return std::make_unique<MinuterieFactice>(etat_, id);
}

std::unique_ptr<Minuterie> HorlogeFactice::chaque(std::chrono::milliseconds periode,
                                                  std::function<void()> tache) {
    const auto id = etat_->suivant++;
    // At least 1 ms, because a zero period would mark the task as run once.
    const auto pas = std::max(periode, std::chrono::milliseconds{1});
    etat_->taches[id] = {etat_->maintenant + pas, pas, id,
                         std::make_shared<std::function<void()>>(std::move(tache))};
    return std::make_unique<MinuterieFactice>(etat_, id);
}

void HorlogeFactice::avancer(std::chrono::milliseconds duree) {
    auto etat = etat_;  // a task may destroy the clock's owner; keep the state alive
    const Instant fin = etat->maintenant + duree;
    for (;;) {
        // The search starts afresh each turn, since the task that just ran may have added or
        // cancelled others.
        auto prochaine = etat->taches.end();
        for (auto it = etat->taches.begin(); it != etat->taches.end(); ++it) {
            if (it->second.echeance > fin) continue;
            if (prochaine == etat->taches.end() ||
                std::tie(it->second.echeance, it->second.ordre) <
                    std::tie(prochaine->second.echeance, prochaine->second.ordre)) {
                prochaine = it;
            }
        }
        if (prochaine == etat->taches.end()) break;
        // Time never goes back, even when a task has itself called avancer beyond this due time.
        etat->maintenant = std::max(etat->maintenant, prochaine->second.echeance);
        // This copy keeps the function alive while it runs, even if its entry is erased below or
        // the task cancels itself.
        auto fonction = prochaine->second.fonction;
        if (prochaine->second.periode.count() > 0) {
            // Rescheduled before the call, so that the task can cancel its own repetition. With a
            // period of 100 ms, avancer(250ms) from the start runs it at 100 and 200 and leaves it
            // due at 300.
            prochaine->second.echeance += prochaine->second.periode;
            prochaine->second.ordre = etat->suivant++;
        } else {
            etat->taches.erase(prochaine);
        }
        (*fonction)();
    }
    etat->maintenant = std::max(etat->maintenant, fin);
}

std::size_t HorlogeFactice::enAttente() const { return etat_->taches.size(); }

}  // namespace sorvenia::test
