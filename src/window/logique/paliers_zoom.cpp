#include "window/logique/paliers_zoom.hpp"

#include <cmath>
#include <memory>

#include <glib.h>

#include "engine/logique/internes.hpp"
#include "history/url.hpp"

namespace sorvenia {

namespace {
constexpr double kEgal = 1e-6;
// A level this close to a step is that step (two thirds written out, 0.6667, is 67 %).
constexpr double kPresDUnPalier = 0.005;
}

double zoomSuivant(double niveau, SensZoom sens) {
    if (sens == SensZoom::reel || !std::isfinite(niveau)) return 1.0;
    if (sens == SensZoom::avant) {
        for (int p : kPaliersZoom) {
            if (p / 100.0 > niveau + kPresDUnPalier) return p / 100.0;
        }
        return kPaliersZoom.back() / 100.0;
    }
    for (auto it = kPaliersZoom.rbegin(); it != kPaliersZoom.rend(); ++it) {
        if (*it / 100.0 < niveau - kPresDUnPalier) return *it / 100.0;
    }
    return kPaliersZoom.front() / 100.0;
}

std::string textePourcent(double niveau) {
    return std::to_string(std::lround(niveau * 100)) + "\u00a0%";
}

std::string cleZoom(const std::string& adresse) {
    if (estInterne(adresse)) return "sorvenia:";
    const auto parties = Url::analyser(adresse);
    if (!parties) return {};
    if (!parties->hote) {
        std::unique_ptr<gchar, decltype(&g_free)> schema(g_ascii_strdown(parties->schema.c_str(), -1), &g_free);
        return std::string(schema.get()) + ":";
    }
    std::unique_ptr<gchar, decltype(&g_free)> ascii(g_hostname_to_ascii(parties->hote->c_str()), &g_free);
    if (!ascii) return {};
    std::unique_ptr<gchar, decltype(&g_free)> bas(g_ascii_strdown(ascii.get(), -1), &g_free);
    std::string cle = bas.get();
    while (!cle.empty() && cle.back() == '.') cle.pop_back();  // "a.test." is "a.test"
    return cle;
}

int MoletteZoom::ajouter(double dy, Unite unite) {
    if (!std::isfinite(dy) || dy == 0) return 0;
    const double crans = unite == Unite::pixel ? dy / kPixelsParCran : dy;
    // Turning back drops what was gathered the other way.
    if ((crans > 0) != (reste_ > 0) && reste_ != 0) reste_ = 0;
    reste_ += crans;
    double entiers = std::trunc(reste_ + (reste_ > 0 ? kEgal : -kEgal));
    reste_ -= entiers;
    // More notches than there are steps is the whole range: an absurd delta stays bounded.
    const double plafond = static_cast<double>(kPaliersZoom.size());
    if (std::abs(entiers) > plafond) entiers = std::copysign(plafond, entiers);
    // Down the page (positive dy) zooms out.
    return -static_cast<int>(entiers);
}

}  // namespace sorvenia
