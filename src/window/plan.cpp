/*
 * Lays children out from frames kept in `cadres_`, while the toolkit's own child list decides
 * which children exist and in what order they are drawn. `placer` only records a frame and queues
 * an allocation; `size_allocate_vfunc` applies it later, after `avantPlacement` has had its chance
 * to set new ones.
 */
#include "window/plan.hpp"

#include <algorithm>
#include <cmath>

#include <gdkmm/rgba.h>
#include <gtkmm/snapshot.h>

namespace sorvenia {

Plan::Plan() : Glib::ObjectBase("SorveniaPlan") {}

// The toolkit expects a widget to have no children left when it is finalized; each unparent
// removes the first, so the loop ends.
Plan::~Plan() {
    while (auto* enfant = get_first_child()) enfant->unparent();
}

void Plan::ajouter(Gtk::Widget& enfant) {
    if (contient(enfant)) return;
    // A child unparented without `retirer` leaves its frame behind, and a new widget at the same
    // address would inherit it.
    cadres_.erase(&enfant);
    enfant.set_parent(*this);  // last child: drawn last, picked first
}

void Plan::retirer(Gtk::Widget& enfant) {
    if (!contient(enfant)) return;
    cadres_.erase(&enfant);
    enfant.unparent();
}

void Plan::placer(Gtk::Widget& enfant, const Cadre& cadre) {
    if (!contient(enfant)) return;
    const auto it = cadres_.find(&enfant);
    // An unchanged frame queues nothing, so layout code may place every child again at each pass.
    if (it != cadres_.end() && it->second == cadre) return;
    cadres_[&enfant] = cadre;
    queue_allocate();
}

bool Plan::contient(const Gtk::Widget& enfant) const { return enfant.get_parent() == this; }

Gtk::SizeRequestMode Plan::get_request_mode_vfunc() const {
    return Gtk::SizeRequestMode::CONSTANT_SIZE;
}

void Plan::measure_vfunc(Gtk::Orientation, int, int& minimum, int& naturel, int& ligneMin,
                         int& ligneNat) const {
    // The window decides the size; the children follow it.
    minimum = naturel = 0;
    ligneMin = ligneNat = -1;
}

void Plan::size_allocate_vfunc(int largeur, int hauteur, int) {
    // Must run before the loop: frames it sets through `placer` are read in this same pass.
    if (avantPlacement) avantPlacement(largeur, hauteur);
    for (auto* enfant = get_first_child(); enfant; enfant = enfant->get_next_sibling()) {
        if (!enfant->get_visible()) continue;
        const auto trouve = cadres_.find(enfant);
        const Cadre c = trouve != cadres_.end()
                            ? trouve->second
                            : Cadre{0, 0, static_cast<double>(largeur), static_cast<double>(hauteur)};
        // The toolkit wants every child measured, and never given less than its minimum.
        int minL = 0, natL = 0, minH = 0, natH = 0, b1 = 0, b2 = 0;
        enfant->measure(Gtk::Orientation::HORIZONTAL, -1, minL, natL, b1, b2);
        enfant->measure(Gtk::Orientation::VERTICAL, -1, minH, natH, b1, b2);
        // A width of 99.6 rounds to 100, but a minimum of 120 wins, so a child may extend past its
        // frame.
        const int l = std::max(minL, static_cast<int>(std::lround(c.largeur)));
        const int h = std::max(minH, static_cast<int>(std::lround(c.hauteur)));
        enfant->size_allocate(Gtk::Allocation(static_cast<int>(std::lround(c.x)),
                                                static_cast<int>(std::lround(c.y)), l, h),
                                -1);
    }
}

void Plan::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (fond) {
        Gdk::RGBA couleur;
        couleur.set_rgba(fond->rouge(), fond->vert(), fond->bleu(), 1.0);
        snapshot->append_color(couleur, Gdk::Rectangle(0, 0, get_width(), get_height()));
    }
    for (auto* enfant = get_first_child(); enfant; enfant = enfant->get_next_sibling()) {
        snapshot_child(*enfant, snapshot);
    }
}

}  // namespace sorvenia
