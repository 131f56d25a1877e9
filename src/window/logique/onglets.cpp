/*
 * Keeps a window's tabs in `onglets_` and tells each change through `change`, so that a listener
 * can follow the list without reading it again. A tab gets its view when it is opened, shown or
 * reached in the waiting queue, and loses it through `oublierVue`, its address and title staying.
 * Dropped views rest in `corbeille_` until a timer of zero delay or `viderCorbeille` frees them.
 * The list is altered before the matching notice goes out, because positions in notices refer to
 * the new order. Nearly all changes of the shown tab end in `activer`.
 */
#include "window/logique/onglets.hpp"

#include <algorithm>

namespace sorvenia {

Onglets::Onglets(Services services) : services_(std::move(services)) {}

// The timers go first, so none can fire into a half-destroyed object, then everything through
// which a view could call back here is cut.
Onglets::~Onglets() {
    minuteur_.reset();
    vidage_.reset();
    chargement_.reset();
    for (auto& o : onglets_) {
        for (auto& c : o->observations) c.disconnect();
        o->observations.clear();
        o->visites.clear();
        o->garde.reset();
        if (o->vue) o->vue->nouvelleFenetre = nullptr;
        if (o->vue) o->vue->impressionDemandee = nullptr;
    }
}

// Compares addresses, so it also tells whether a tab is still in this window: a closed one gives
// none, even while something else keeps it alive.
std::optional<std::size_t> Onglets::index(const Onglet& onglet) const {
    for (std::size_t i = 0; i < onglets_.size(); ++i) {
        if (onglets_[i].get() == &onglet) return i;
    }
    return std::nullopt;
}

std::shared_ptr<Onglet> Onglets::partage(const Onglet& onglet) const {
    const auto i = index(onglet);
    return i ? onglets_[*i] : nullptr;
}

Onglet& Onglets::ouvrir(std::optional<std::string> adresse, std::optional<std::size_t> position,
                        VueWeb* apparentee) {
    auto onglet = std::make_shared<Onglet>();
    onglet->url = adresse.value_or("");
    // Past the end becomes the end: with 3 tabs, position 7 gives 3.
    const std::size_t i = std::min(position.value_or(onglets_.size()), onglets_.size());
    onglets_.insert(onglets_.begin() + static_cast<std::ptrdiff_t>(i), onglet);
    // Told before the view exists, so that notices raised while `creer` runs concern a tab
    // listeners already know.
    change.emit(ModificationOnglets::insertion(i));
    creer(*onglet, apparentee);
    // Loading comes before `activer`, which loads only views it has to create itself. Without an
    // address nothing is loaded here.
    if (adresse && onglet->vue) onglet->vue->charger(*adresse);
    activer(*onglet);
    return *onglet;
}

void Onglets::ouvrirEnAttente(const std::vector<std::string>& adresses, std::size_t position) {
    // Read before the queue grows: a chain already running will reach the new tabs too, and
    // starting another would replace its pending timer.
    const bool enCours = !aCharger_.empty();
    std::size_t i = std::min(position, onglets_.size());
    for (const auto& adresse : adresses) {
        auto onglet = std::make_shared<Onglet>();
        onglet->url = adresse;
        onglet->decharge = true;  // until its turn comes
        onglets_.insert(onglets_.begin() + static_cast<std::ptrdiff_t>(i), onglet);
        change.emit(ModificationOnglets::insertion(i++));
        aCharger_.push_back(onglet);
    }
    if (!enCours && !aCharger_.empty()) chargerSuivant();
}

void Onglets::chargerSuivant() {
    // One per turn: each launch of a page's process holds the loop for a while.
    chargement_ = services_.horloge.apres(std::chrono::milliseconds(0), vivant_.garder([this] {
        auto minuterie = std::move(chargement_);  // cancelled with us, not by us
        while (!aCharger_.empty()) {
            auto onglet = aCharger_.front().lock();
            aCharger_.erase(aCharger_.begin());
            // A waiting tab may have been closed, or shown and so loaded by `activer`, in the
            // meantime. Such entries are skipped in the same turn; only a tab really handled ends
            // the loop.
            if (!onglet || onglet->vue || !onglet->decharge || !index(*onglet)) continue;
            onglet->decharge = false;
            creer(*onglet, nullptr);
            if (onglet->vue) chargerVue(*onglet);
            break;
        }
        if (!aCharger_.empty()) chargerSuivant();
    }));
}

void Onglets::activer(Onglet& onglet) {
    // Holds the tab for the whole call, since the handlers of the signals below may close it.
    auto cible = partage(onglet);
    if (!cible) return;
    const auto maintenant = services_.horloge.maintenant();
    // Showing another tab ends the run of tabs opened from links; showing the same one again keeps
    // it.
    if (actif_ != cible) finirSuite();
    if (actif_ && actif_ != cible) {
        actif_->cacheDepuis = maintenant;
        if (actif_->vue) vueCachee.emit(*actif_->vue);
    }
    actif_ = cible;
    cible->cacheDepuis = Horloge::Instant::max();
    // The position is looked up at the moment of telling, as a handler may have moved or closed
    // the tab since.
    auto activee = [&] {
        if (const auto i = index(*cible)) change.emit(ModificationOnglets::activation(*i));
    };
    if (!cible->vue) {
        cible->decharge = false;
        creer(*cible, nullptr);
        // With no view to show, the activation is still told but `vueMontree` is not.
        if (!cible->vue) return activee();
        chargerVue(*cible);
    }
    vueMontree.emit(*cible->vue);
    activee();
}

void Onglets::fermer(Onglet& onglet) {
    const auto i = index(onglet);
    if (!i) return;
    auto ferme = onglets_[*i];  // keeps the record alive until the end of this call
    if (services_.fermes) {
        // Taken while the tab still has its view, which `oublierVue` is about to take away.
        if (auto o = instantane(*ferme)) services_.fermes->empiler(std::move(*o));
    }
    onglets_.erase(onglets_.begin() + static_cast<std::ptrdiff_t>(*i));
    oublierVue(*ferme);
    change.emit(ModificationOnglets::retrait(*i));
    if (onglets_.empty()) {
        vide.emit();
        return;
    }
    if (actif_ == ferme) {
        // Cleared first so that `activer` does not treat the closed tab as one being hidden. The
        // tab that slid into its place is shown, or the new last one: closing index 2 of 3 shows
        // min(2, 1) = 1.
        actif_.reset();
        activer(*onglets_[std::min(*i, onglets_.size() - 1)]);
    }
}

void Onglets::decaler(int pas) {
    if (onglets_.empty()) return;
    const auto n = static_cast<std::int64_t>(onglets_.size());
    const std::int64_t i = actif_ ? static_cast<std::int64_t>(index(*actif_).value_or(0)) : 0;
    // In C++ the remainder keeps the sign of the dividend, hence the added `n`: from tab 0 of 3
    // with a step of -1, (-1 % 3 + 3) % 3 = 2, the last tab.
    const std::int64_t cible = ((i + pas) % n + n) % n;
    activer(*onglets_[static_cast<std::size_t>(cible)]);
}

void Onglets::ongletNumero(std::size_t rang) {
    if (onglets_.empty() || rang == 0) return;
    if (rang == 9) {
        activer(*onglets_.back());
    } else if (rang <= onglets_.size()) {
        activer(*onglets_[rang - 1]);
    }
}

// `vers` is the place the tab has once moved: in A B C D, moving 0 to 2 leaves B C D, then B C A
// D. A move to its own place tells nothing.
void Onglets::deplacer(Onglet& onglet, std::size_t vers) {
    const auto de = index(onglet);
    if (!de || onglets_.empty()) return;
    vers = std::min(vers, onglets_.size() - 1);
    if (vers == *de) return;
    auto tenu = onglets_[*de];
    onglets_.erase(onglets_.begin() + static_cast<std::ptrdiff_t>(*de));
    onglets_.insert(onglets_.begin() + static_cast<std::ptrdiff_t>(vers), std::move(tenu));
    change.emit(ModificationOnglets::deplacement(*de, vers));
}

void Onglets::fermerOnglet() {
    if (actif_) demanderFermeture(*actif_);
}

void Onglets::retour() {
    if (actif_ && actif_->vue) actif_->vue->retour();
}

void Onglets::avance() {
    if (actif_ && actif_->vue) actif_->vue->avance();
}

// While the page loads, the same command stops it instead.
void Onglets::recharger() {
    if (!actif_ || !actif_->vue) return;
    if (actif_->charge) {
        actif_->vue->arreter();
    } else {
        actif_->vue->recharger();
    }
}

void Onglets::allerAccueil() {
    if (actif_ && actif_->vue) naviguer(*actif_->vue, accueil);
}

void Onglets::rechargerSansCache() {
    if (actif_ && actif_->vue) actif_->vue->rechargerSansCache();
}

void Onglets::naviguer(VueWeb& vue, const std::string& adresse) { vue.charger(adresse); }

Onglet* Onglets::onglet(const VueWeb& vue) const {
    for (const auto& o : onglets_) {
        if (o->vue.get() == &vue) return o.get();
    }
    return nullptr;
}

void Onglets::ouvrirInterne(const std::string& adresse) {
    for (const auto& o : onglets_) {
        // A prefix is enough, so a page already open with something after its address is shown as
        // it stands, without loading `adresse`.
        if (o->url.starts_with(adresse)) {
            activer(*o);
            return;
        }
    }
    std::optional<std::size_t> position;
    if (actif_) {
        if (const auto i = index(*actif_)) position = *i + 1;
    }
    ouvrir(adresse, position);
}

void Onglets::decharger(Onglet& onglet) {
    oublierVue(onglet);
    onglet.decharge = true;
    signaler(onglet, ModificationOnglets::Aspect::decharge);
}

void Onglets::signaler(const Onglet& onglet, ModificationOnglets::Aspect aspect) {
    if (const auto i = index(onglet)) change.emit(ModificationOnglets::modification(*i, aspect));
}

// Leaves the tab in the list with no view; `decharge` is the caller's to set. Observations are cut
// before `vueRetiree`, so the leaving view can no longer alter the tab. Calling it on a tab
// without a view only clears what was attached.
void Onglets::oublierVue(Onglet& onglet) {
    for (auto& c : onglet.observations) c.disconnect();
    onglet.observations.clear();
    onglet.visites.clear();
    onglet.garde.reset();
    onglet.question.reset();
    if (!onglet.vue) return;
    onglet.vue->nouvelleFenetre = nullptr;
    onglet.vue->impressionDemandee = nullptr;
    vueRetiree.emit(*onglet.vue);
    // The view may be the one whose notice brought us here: free it once that has returned.
    corbeille_.push_back(std::move(onglet.vue));
    // One timer serves all views dropped before it fires.
    if (!vidage_) {
        vidage_ = services_.horloge.apres(std::chrono::milliseconds{0}, [this] {
            auto minuterie = std::move(vidage_);  // cancelled with us, not by us
            corbeille_.clear();
        });
    }
}

void Onglets::sauverSession() { session_.sauver(onglets_, actif_.get()); }

bool Onglets::restaurerSession() {
    auto lue = session_.lire();
    if (!lue) return false;
    // The saved active index counts within the saved list, while the tabs are appended: with 2
    // tabs already here, a saved index of 1 means position 3.
    const std::size_t premier = onglets_.size();
    for (auto& s : lue->onglets) {
        auto onglet = std::make_shared<Onglet>();
        onglet->url = std::move(s.url);
        onglet->titre = std::move(s.titre);
        onglet->decharge = true;
        demanderIcone(onglet);
        onglets_.push_back(std::move(onglet));
        change.emit(ModificationOnglets::insertion(onglets_.size() - 1));
    }
    activer(*onglets_[premier + lue->actif]);
    return true;
}

void Onglets::demanderIcone(const std::shared_ptr<Onglet>& onglet) {
    if (onglet->url.empty() || estInterne(onglet->url)) return;
    // The request does not keep a closed tab alive, and the address copied below lets a late
    // answer be recognised as belonging to a page the tab has left.
    std::weak_ptr<Onglet> faible = onglet;
    services_.fabrique.iconePage(onglet->url, vivant_.garder([this, faible, url = onglet->url](IconeSite icone) {
        auto o = faible.lock();
        if (!o || !icone || o->icone || o->url != url) return;  // a view told first, or it moved on
        o->icone = std::move(icone);
        signaler(*o, ModificationOnglets::Aspect::icone);
    }));
}

void Onglets::libererVues() {
    for (auto& o : onglets_) oublierVue(*o);
}

void Onglets::viderCorbeille() {
    // Cancels the pending emptying, so the next dropped view starts a fresh timer.
    vidage_.reset();
    corbeille_.clear();
}

std::string Onglets::decrire() const {
    std::string ligne;
    for (std::size_t i = 0; i < onglets_.size(); ++i) {
        if (i) ligne += ' ';
        ligne += std::to_string(i);
        if (onglets_[i] == actif_) ligne += '*';
        // Follows the `decharge` flag, not the absence of a view; an active tab so marked reads
        // "1*u".
        if (onglets_[i]->decharge) ligne += 'u';
    }
    return ligne;
}

}  // namespace sorvenia
