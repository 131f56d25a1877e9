/*
 * Gives screen readers a tree of child widgets standing in for the tabs and buttons that the strip
 * only draws. `dimensionner` matches their number to the tabs, `majOnglet` names them and
 * `allouer` lays them over the drawn shapes. Tabs and crosses are two lists of equal length,
 * sharing an index. Whether `plus_` still has a parent tells if the whole was taken apart, after
 * which updates do nothing.
 */
#include "views/bandeau_accessible.hpp"

namespace sorvenia {

BandeauAccessible::BandeauAccessible(Gtk::Widget& bandeau) : bandeau_(bandeau) {
    g_object_set(bandeau_.gobj(), "accessible-role", GTK_ACCESSIBLE_ROLE_TAB_LIST, nullptr);
    plus_.nommer("Nouvel onglet");
    // Parented first, because each tab and cross is later inserted before it.
    plus_.set_parent(bandeau_);
    gauche_.nommer("Faire défiler les onglets vers la gauche");
    droite_.nommer("Faire défiler les onglets vers la droite");
    liste_.nommer("Tous les onglets");
    // After "+": a reader walks the tabs first.
    for (auto* f : {&gauche_, &droite_, &liste_}) {
        f->set_parent(bandeau_);
        f->montrer(false);  // until the tabs no longer fit
    }
    bandeau_.signal_destroy().connect(sigc::mem_fun(*this, &BandeauAccessible::detacher));
}

BandeauAccessible::~BandeauAccessible() { detacher(); }

// May run twice, on the strip's destruction and from the destructor, hence the parent tests.
void BandeauAccessible::detacher() {
    for (auto& o : onglets_)
        if (o->get_parent()) o->unparent();
    for (auto& c : croix_)
        if (c->get_parent()) c->unparent();
    for (auto* f : {&plus_, &gauche_, &droite_, &liste_})
        if (f->get_parent()) f->unparent();
}

void BandeauAccessible::maj(const std::vector<TuileOnglet>& tuiles) {
    dimensionner(tuiles.size());
    for (std::size_t i = 0; i < tuiles.size(); ++i) majOnglet(i, tuiles[i]);
}

// Adds and removes at the end only, whichever tab came or went, so the caller must name the
// shifted ones again. Two tabs give the order tab, cross, tab, cross, "+", arrows, list.
void BandeauAccessible::dimensionner(std::size_t nombre) {
    if (!plus_.get_parent()) return;  // taken apart
    while (onglets_.size() > nombre) {
        // Unparented before `pop_back` destroys it, as a GTK child must leave its parent first.
        onglets_.back()->unparent();
        onglets_.pop_back();
        croix_.back()->unparent();
        croix_.pop_back();
    }
    while (onglets_.size() < nombre) {
        // Each tab followed by its cross, in the order a reader walks them.
        onglets_.push_back(std::make_unique<Figurant>(GTK_ACCESSIBLE_ROLE_TAB));
        onglets_.back()->insert_before(bandeau_, plus_);
        croix_.push_back(std::make_unique<Figurant>(GTK_ACCESSIBLE_ROLE_BUTTON));
        croix_.back()->nommer("Fermer l'onglet");
        croix_.back()->insert_before(bandeau_, plus_);
    }
}

void BandeauAccessible::majOnglet(std::size_t i, const TuileOnglet& tuile) {
    if (!plus_.get_parent() || i >= onglets_.size()) return;
    onglets_[i]->nommer(tuile.titre);
    onglets_[i]->selectionner(tuile.actif);
}

void BandeauAccessible::allouer(const bandeau::Geometrie& g) {
    if (!plus_.get_parent()) return;
    for (std::size_t i = 0; i < onglets_.size(); ++i) {
        const Rectangle r = g.onglet(i);
        onglets_[i]->allouer(r.x, r.y, r.largeur, r.hauteur);
        // The cross's box is derived from its tab's, so it follows the tab when the strip scrolls.
        const Rectangle c = bandeau::boiteCroix(r);
        croix_[i]->allouer(c.x, c.y, c.largeur, c.hauteur);
    }
    const Rectangle p = g.plus();
    plus_.allouer(p.x, p.y, p.largeur, p.hauteur);
    const std::pair<Figurant*, Rectangle> defilement[] = {
        {&gauche_, g.flecheGauche()}, {&droite_, g.flecheDroite()}, {&liste_, g.liste()}};
    for (auto& [f, r] : defilement) {
        f->montrer(g.deborde());
        f->allouer(r.x, r.y, r.largeur, r.hauteur);
    }
}

}  // namespace sorvenia
