/*
 * Answers icon lookups from a bounded cache and fills it through a callback that may answer late.
 * `icone` and `apprendre` both go through `toucher`, which finds or creates the entry and puts it
 * at the front of the use order. Answers hold the shared state weakly, so one that comes after the
 * owner has gone does nothing.
 */
#include "window/logique/icones_pages.hpp"

#include <utility>

namespace sorvenia {

struct IconesPages::Etat {
    struct Entree {
        IconeSite icone;
        bool enAttente = false;
        std::list<std::string>::iterator place;
    };
    Demandeur demander;
    std::size_t capacite;
    std::list<std::string> ordre;  // the most recently asked first
    std::unordered_map<std::string, Entree> entrees;
    IconesPages* proprietaire = nullptr;

    Entree& toucher(const std::string& page, bool& nouvelle) {
        auto it = entrees.find(page);
        nouvelle = it == entrees.end();
        if (!nouvelle) {
            // `splice` relinks the node without copying it, so the iterator kept in the entry
            // stays valid.
            ordre.splice(ordre.begin(), ordre, it->second.place);
            return it->second;
        }
        if (entrees.size() >= capacite && !ordre.empty()) {
            // The map entry goes first: its key is read from the node that `pop_back` destroys.
            entrees.erase(ordre.back());
            ordre.pop_back();
        }
        ordre.push_front(page);
        Entree& e = entrees[page];
        e.place = ordre.begin();
        return e;
    }
};

IconesPages::IconesPages(Demandeur demander, std::size_t capacite) : etat_(std::make_shared<Etat>()) {
    etat_->demander = std::move(demander);
    etat_->capacite = std::max<std::size_t>(1, capacite);
    etat_->proprietaire = this;
}

IconesPages::~IconesPages() { etat_->proprietaire = nullptr; }

IconeSite IconesPages::icone(const std::string& page) {
    bool nouvelle = false;
    Etat::Entree& e = etat_->toucher(page, nouvelle);
    if (!nouvelle || !etat_->demander) return e.icone;
    e.enAttente = true;
    std::weak_ptr<Etat> faible = etat_;
    // May answer at once: `e` is not touched after this.
    etat_->demander(page, [faible, page](IconeSite icone) {
        auto etat = faible.lock();
        if (!etat || !etat->proprietaire) return;
        auto it = etat->entrees.find(page);
        if (it == etat->entrees.end() || !it->second.enAttente) return;  // gone meanwhile, or learnt from a tab
        it->second.enAttente = false;
        it->second.icone = std::move(icone);
        if (it->second.icone) etat->proprietaire->arrivee.emit(page);
    });
    // Looked up afresh: an immediate answer emits `arrivee`, and a listener asking for other pages
    // may have evicted this one.
    const auto it = etat_->entrees.find(page);
    return it == etat_->entrees.end() ? nullptr : it->second.icone;
}

void IconesPages::apprendre(const std::string& page, IconeSite icone) {
    bool nouvelle = false;
    Etat::Entree& e = etat_->toucher(page, nouvelle);
    e.enAttente = false;
    // Compared before the move; an unchanged or lost icon raises no signal.
    const bool change = e.icone != icone;
    e.icone = std::move(icone);
    if (change && e.icone) arrivee.emit(page);
}

std::size_t IconesPages::taille() const { return etat_->entrees.size(); }

}  // namespace sorvenia
