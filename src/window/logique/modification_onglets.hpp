#pragma once
// What changed in a window's tabs, told after each change, so that what shows them redraws
// only that: one tab's tile for a new title, the toolbar only for the active tab.

#include <cstddef>

namespace sorvenia {

struct ModificationOnglets {
    enum class Genre {
        insere,   // a tab now stands at `index`; those after it moved one to the right
        retire,   // the tab at `index` is gone; those after it moved one to the left
        deplace,  // the tab at `index` now stands at `vers`
        active,   // the tab at `index` is shown (again, maybe)
        modifie,  // something of the tab at `index`, said by `aspect`
    };
    enum class Aspect {
        titre,
        adresse,
        chargement,  // started or ended
        historique,  // whether it can go back or forward
        decharge,    // its view dropped until it is shown again
        icone,       // its site's icon came or went
    };

    Genre genre;
    std::size_t index = 0;
    std::size_t vers = 0;     // deplace only
    Aspect aspect = Aspect{};  // modifie only

    static ModificationOnglets insertion(std::size_t i) { return {Genre::insere, i}; }
    static ModificationOnglets retrait(std::size_t i) { return {Genre::retire, i}; }
    static ModificationOnglets deplacement(std::size_t de, std::size_t vers) {
        return {Genre::deplace, de, vers};
    }
    static ModificationOnglets activation(std::size_t i) { return {Genre::active, i}; }
    static ModificationOnglets modification(std::size_t i, Aspect aspect) {
        return {Genre::modifie, i, 0, aspect};
    }
    // Whether the tiles of the strip show it: every change but the back/forward state.
    bool visibleDansLeBandeau() const { return !(genre == Genre::modifie && aspect == Aspect::historique); }

    bool operator==(const ModificationOnglets&) const = default;
};

}  // namespace sorvenia
