#pragma once
// Which of a page's requests for a new window become tabs.

#include <cstdint>

#include "interfaces/vue_web.hpp"

namespace sorvenia {

// One new window per user gesture: the engine counts every `window.open` run from one click
// as the user's, so a handler that asks two hundred times would get two hundred tabs. The
// first request answering a gesture is granted; the rest from the same gesture are refused.
class FiltrePopups {
public:
    bool accepter(const DemandeFenetre& demande);

private:
    std::uint64_t dernier_ = 0;  // the gesture that last opened a window
};

}  // namespace sorvenia
