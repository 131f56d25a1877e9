#pragma once
// The periods the settings page offers for clearing data, as the time back from now that goes.

#include <chrono>
#include <string_view>

namespace sorvenia {

// "heure", "jour", "semaine"; zero (everything) for "tout" and for any other word, so that a
// page that names no period clears all, as it always did.
constexpr std::chrono::microseconds dureeEffacement(std::string_view periode) {
    using namespace std::chrono;
    if (periode == "heure") return hours(1);
    if (periode == "jour") return hours(24);
    if (periode == "semaine") return hours(24 * 7);
    return microseconds::zero();
}

}  // namespace sorvenia
