/*
 * Orders version numbers by cutting them into runs of digits and comparing these as text, and
 * gives the running build's own version.
 */
#include "update/version.hpp"

#include <optional>
#include <string>
#include <vector>
#include <algorithm>

namespace sorvenia::MiseAJour {
namespace {

// Parts without their leading zeros, kept as text so that no length of digits overflows.
std::optional<std::vector<std::string_view>> parties(std::string_view v) {
    std::vector<std::string_view> resultat;
    while (true) {
        const auto point = v.find('.');
        std::string_view partie = v.substr(0, point);
        // An empty part refuses the whole version: "", "1..2" and "1." end here.
        if (partie.empty()) return std::nullopt;
        for (char c : partie) {
            if (c < '0' || c > '9') return std::nullopt;
        }
        while (partie.size() > 1 && partie.front() == '0') partie.remove_prefix(1);
        resultat.push_back(partie);
        if (point == std::string_view::npos) break;
        v.remove_prefix(point + 1);
    }
    return resultat;
}

// Expects parts without leading zeros: the longer run is then the larger number ("10" after "9"),
// and at equal length text order is numeric order.
int comparer(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool plusRecente(std::string_view offerte, std::string_view courante) {
    const auto o = parties(offerte);
    const auto c = parties(courante);
    if (!o || !c) return false;
    const std::size_t n = std::max(o->size(), c->size());
    for (std::size_t i = 0; i < n; ++i) {
        // A missing part counts as 0: "2" against "2.0.1" compares 2 with 2, 0 with 0, then 0 with
        // 1.
        const std::string_view a = i < o->size() ? (*o)[i] : "0";
        const std::string_view b = i < c->size() ? (*c)[i] : "0";
        if (const int r = comparer(a, b); r != 0) return r > 0;
    }
    return false;
}

}  // namespace sorvenia::MiseAJour

namespace sorvenia {

const std::string& versionDuNavigateur() {
#ifdef SORVENIA_VERSION
    // A macro that is defined but empty also gives "0", which plusRecente can parse; with an empty
    // text it would answer false to any offer.
    static const std::string version = std::string(SORVENIA_VERSION).empty() ? "0" : SORVENIA_VERSION;
#else
    static const std::string version = "0";
#endif
    return version;
}

}  // namespace sorvenia
