#pragma once
// How often a page may open the print dialog on its own (`window.print()`): a page that
// calls it in a loop gets a few dialogs, then nothing until the minute has passed. The
// user's own command is never counted.

#include <cstddef>
#include <deque>

#include "interfaces/horloge.hpp"

namespace sorvenia {

class LimiteImpressions {
public:
    static constexpr std::size_t kMaximum = 3;
    static constexpr std::chrono::seconds kPeriode{60};

    // Whether a request at `maintenant` may open the dialog; counts it when it may.
    bool admettre(Horloge::Instant maintenant);

private:
    std::deque<Horloge::Instant> admises_;  // within the last period, oldest first
};

}  // namespace sorvenia
