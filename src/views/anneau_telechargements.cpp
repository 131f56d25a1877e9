#include "views/anneau_telechargements.hpp"

#include <algorithm>
#include <cmath>

#include "views/icones.hpp"

namespace sorvenia {

namespace {
// What the ring shows changes by whole steps of the circle only: a download's tiny steps
// cost no redraw.
constexpr double kPas = 1.0 / 200;
}  // namespace

AnneauTelechargements::AnneauTelechargements() {
    symbole_.set_from_icon_name(std::string(nomIcone("arrow.down.circle")));
    symbole_.set_pixel_size(14);
    set_child(symbole_);
    anneau_.set_can_target(false);
    anneau_.set_draw_func(sigc::mem_fun(*this, &AnneauTelechargements::dessiner));
    add_overlay(anneau_);
}

void AnneauTelechargements::montrer(std::optional<double> fraction, bool enCours) {
    if (fraction) fraction = std::round(std::clamp(*fraction, 0.0, 1.0) / kPas) * kPas;
    if (fraction == fraction_ && enCours == enCours_) return;
    fraction_ = fraction;
    enCours_ = enCours;
    anneau_.queue_draw();
}

void AnneauTelechargements::dessiner(const Cairo::RefPtr<Cairo::Context>& cr, int largeur, int hauteur) {
    if (!enCours_) return;
    const double rayon = std::min(largeur, hauteur) / 2.0 - 2;
    if (rayon <= 4) return;
    const double cx = largeur / 2.0, cy = hauteur / 2.0;
    cr->set_line_width(2);
    // The track, then the part done from the top, clockwise.
    cr->set_source_rgba(DA::filet.rouge(), DA::filet.vert(), DA::filet.bleu(), 1);
    cr->arc(cx, cy, rayon, 0, 2 * M_PI);
    cr->stroke();
    // Without a known total the ring shows a quarter, as "under way".
    const double part = fraction_.value_or(0.25);
    if (part <= 0) return;
    const auto& c = teintes.braise;
    cr->set_source_rgb(c.rouge(), c.vert(), c.bleu());
    cr->set_line_cap(Cairo::Context::LineCap::ROUND);
    cr->arc(cx, cy, rayon, -M_PI / 2, -M_PI / 2 + 2 * M_PI * part);
    cr->stroke();
}

}  // namespace sorvenia
