#pragma once
// Find in page, without the display: what the find bar keeps for each tab and the words it
// shows. The engine counts the matches and steps between them, wrapping around, but never says
// which one it selected: the index is ours. Each search (a new text, or the same one again)
// selects the page's first match; each step moves the index by one, modulo the count.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/logique/disposition.hpp"

namespace sorvenia {

class RechercheOnglet {
public:
    // The bar is shown over this tab.
    bool ouverte = false;

    const std::string& texte() const { return texte_; }
    // A search of `texte` goes to the engine (nothing goes for an empty one): the count and
    // the index wait for its answer.
    void saisir(std::string texte);
    // The engine's count. Counts asked for earlier texts, still on their way, are passed over.
    void compter(unsigned nombre);
    // The searches go to another view now: the counts awaited from the last one never come.
    void nouvelleVue() { attendus_ = 0; }
    void suivant() { avancer(1); }
    void precedent() { avancer(-1); }

    // "3 sur 12", "Aucun résultat", "Plus de 1000 résultats"; empty while there is nothing to
    // say (no text, or not counted yet).
    std::string compte() const;
    std::optional<unsigned> total() const { return total_; }
    unsigned courant() const { return courant_; }  // 1-based; 0 without a match

private:
    void avancer(int pas);

    std::string texte_;
    std::optional<unsigned> total_;
    unsigned courant_ = 0;
    int attendus_ = 0;  // counts asked and not answered yet
};

// One state per tab, by the tab's identity. A closed tab's state goes with `garderSeulement`,
// so that a new tab at the same address starts blank.
class RecherchesOnglets {
public:
    RechercheOnglet& de(const void* onglet) { return etats_[onglet]; }
    RechercheOnglet* trouver(const void* onglet);
    const RechercheOnglet* trouver(const void* onglet) const;
    void garderSeulement(const std::vector<const void*>& vivants);
    std::size_t taille() const { return etats_.size(); }

private:
    std::map<const void*, RechercheOnglet> etats_;
};

// What the page's selection gives the field: its first line that holds something, trimmed,
// at most 200 characters (never a cut character). Empty when nothing is left.
std::string texteDeSelection(std::string_view selection);

// The bar's frame, taken from the top of the page area, which shrinks by as much.
inline constexpr double kHauteurBarreRecherche = 40;
Cadre reserverBarreRecherche(Cadre& zone);

}  // namespace sorvenia
