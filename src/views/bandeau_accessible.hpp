#pragma once
// The tab strip for screen readers: a tab list whose tabs are named by their titles (the
// active one selected), each with a "Fermer l'onglet" button, and the new-tab button; light
// stand-ins placed over what the strip draws. Tabs scrolled out of the strip keep theirs,
// placed where they would be drawn, so that a reader still walks every tab; the arrows and
// the tab list button have theirs, after "+", while the tabs scroll.

#include <memory>

#include <sigc++/trackable.h>
#include <vector>

#include "views/figurant.hpp"
#include "views/logique/geometrie_bandeau.hpp"
#include "views/logique/tuile_onglet.hpp"

namespace sorvenia {

class BandeauAccessible : public sigc::trackable {
public:
    explicit BandeauAccessible(Gtk::Widget& bandeau);
    ~BandeauAccessible();
    BandeauAccessible(const BandeauAccessible&) = delete;
    BandeauAccessible& operator=(const BandeauAccessible&) = delete;

    // Names and states from the tabs; where they stand, from the strip's geometry.
    void maj(const std::vector<TuileOnglet>& tuiles);
    // As many tab stand-ins as tabs; those added are named by `majOnglet`.
    void dimensionner(std::size_t nombre);
    // Only the tab at `i` (which has a stand-in already).
    void majOnglet(std::size_t i, const TuileOnglet& tuile);
    void allouer(const bandeau::Geometrie& geometrie);
    std::size_t nombre() const { return onglets_.size(); }

private:
    // The strip may go before this object (its window destroyed first): let go of the
    // stand-ins while it is being taken apart.
    void detacher();

    Gtk::Widget& bandeau_;
    std::vector<std::unique_ptr<Figurant>> onglets_;
    std::vector<std::unique_ptr<Figurant>> croix_;
    Figurant plus_{GTK_ACCESSIBLE_ROLE_BUTTON};
    Figurant gauche_{GTK_ACCESSIBLE_ROLE_BUTTON};
    Figurant droite_{GTK_ACCESSIBLE_ROLE_BUTTON};
    Figurant liste_{GTK_ACCESSIBLE_ROLE_BUTTON};
};

}  // namespace sorvenia
