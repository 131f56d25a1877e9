/*
 * Keeps the text, match count and current index of each tab's search, and prepares what goes into
 * and around the find bar. Each non-empty text raises the number of awaited counts, and each
 * answer lowers it; only the answer that brings it to zero is kept. Stepping and the displayed
 * words depend on that answer, so both do nothing useful until it arrives.
 */
#include "window/logique/recherche.hpp"

#include <algorithm>

#include <glib.h>

#include "interfaces/vue_web.hpp"

namespace sorvenia {

void RechercheOnglet::saisir(std::string texte) {
    texte_ = std::move(texte);
    total_.reset();
    courant_ = 0;
    if (!texte_.empty()) ++attendus_;
    else attendus_ = 0;  // nothing will be counted: earlier answers are void
}

// Answers carry no text and are told apart by number alone. After "a" then "ab" two are awaited:
// the first leaves one and is dropped, the second leaves none and is kept.
void RechercheOnglet::compter(unsigned nombre) {
    if (attendus_ == 0) return;  // nothing asked, or the text was emptied since
    if (--attendus_ > 0) return;
    total_ = nombre;
    courant_ = nombre > 0 ? 1 : 0;
}

void RechercheOnglet::avancer(int pas) {
    if (!total_ || *total_ == 0) return;
    const unsigned n = std::min(*total_, VueWeb::kMaxCorrespondances);
    // Works from zero, and adds n so that a step back stays positive. With 12 matches, going back
    // from 1 gives (0 - 1 + 12) % 12 + 1 = 12.
    courant_ = static_cast<unsigned>((static_cast<long>(courant_) - 1 + pas + n) % n) + 1;
}

std::string RechercheOnglet::compte() const {
    if (texte_.empty() || !total_) return {};
    if (*total_ == 0) return "Aucun résultat";
    if (*total_ > VueWeb::kMaxCorrespondances) {
        return "Plus de " + std::to_string(VueWeb::kMaxCorrespondances) + " résultats";
    }
    return std::to_string(courant_) + " sur " + std::to_string(*total_);
}

const RechercheOnglet* RecherchesOnglets::trouver(const void* onglet) const {
    const auto it = etats_.find(onglet);
    return it == etats_.end() ? nullptr : &it->second;
}

RechercheOnglet* RecherchesOnglets::trouver(const void* onglet) {
    const auto it = etats_.find(onglet);
    return it == etats_.end() ? nullptr : &it->second;
}

void RecherchesOnglets::garderSeulement(const std::vector<const void*>& vivants) {
    // Keys are only compared as addresses, so the tab behind one may already be destroyed.
    std::erase_if(etats_, [&](const auto& e) {
        return std::find(vivants.begin(), vivants.end(), e.first) == vivants.end();
    });
}

std::string texteDeSelection(std::string_view selection) {
    constexpr std::size_t kMax = 200;
    const auto blanc = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t debut = 0;
    while (debut < selection.size()) {
        std::size_t fin = selection.find('\n', debut);
        // The last line has no newline: debut then passes the end and the loop stops.
        if (fin == std::string_view::npos) fin = selection.size();
        std::string_view ligne = selection.substr(debut, fin - debut);
        while (!ligne.empty() && blanc(ligne.front())) ligne.remove_prefix(1);
        while (!ligne.empty() && blanc(ligne.back())) ligne.remove_suffix(1);
        if (!ligne.empty()) {
            std::string texte(ligne);
            // Valid text only (a NUL ends it too), and never more than kMax characters.
            const char* finValide = nullptr;
            g_utf8_validate(texte.data(), static_cast<gssize>(texte.size()), &finValide);
            texte.resize(static_cast<std::size_t>(finValide - texte.data()));
            // Counts characters, not bytes: 250 two-byte letters are cut at byte 400.
            if (g_utf8_strlen(texte.data(), static_cast<gssize>(texte.size())) > static_cast<glong>(kMax)) {
                texte.resize(static_cast<std::size_t>(g_utf8_offset_to_pointer(texte.data(), kMax) - texte.data()));
            }
            while (!texte.empty() && blanc(texte.back())) texte.pop_back();  // a cut may end on a space
            return texte;
        }
        debut = fin + 1;
    }
    return {};
}

Cadre reserverBarreRecherche(Cadre& zone) {
    // A zone 30 high gives a bar of 30 and is left with 0, never a negative height.
    const double h = std::min(kHauteurBarreRecherche, zone.hauteur);
    const Cadre barre{zone.x, zone.y, zone.largeur, h};
    zone.y += h;
    zone.hauteur -= h;
    return barre;
}

}  // namespace sorvenia
