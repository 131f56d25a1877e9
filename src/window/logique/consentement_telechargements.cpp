#include "window/logique/consentement_telechargements.hpp"

#include <chrono>
#include <utility>

namespace sorvenia {

namespace {
// As long as a notice with an action stays up: a request after that asks again, so that a
// user who let the notice go can still answer.
constexpr std::chrono::seconds kRappel{9};
}  // namespace

ConsentementTelechargements::~ConsentementTelechargements() { repondre(false); }

ConsentementTelechargements::Reponse ConsentementTelechargements::demander(
    std::optional<std::uint64_t> geste, Horloge::Instant maintenant, std::function<void(bool)> suite) {
    if (accorde_) return {true, false};
    // Ids only grow: a press already spent on a download, or older, starts no other.
    if (geste && *geste > dernierGeste_) {
        dernierGeste_ = *geste;
        return {true, false};
    }
    if (!automatiqueVu_) {
        automatiqueVu_ = true;
        return {true, false};
    }
    attente_.push_back(std::move(suite));
    const bool demander = attente_.size() == 1 || !demandeA_ || maintenant - *demandeA_ >= kRappel;
    if (demander) demandeA_ = maintenant;
    return {false, demander};
}

void ConsentementTelechargements::accorder() {
    accorde_ = true;
    repondre(true);
}

void ConsentementTelechargements::nouvellePage() {
    repondre(false);
    dernierGeste_ = 0;
    automatiqueVu_ = false;
    accorde_ = false;
    demandeA_.reset();
}

void ConsentementTelechargements::repondre(bool accorde) {
    // An answer may start or refuse another request: take the list first.
    auto attente = std::exchange(attente_, {});
    for (auto& suite : attente) suite(accorde);
}

}  // namespace sorvenia
