/*
 * Keeps the download list, new entries in front, and saves it when a file is set. A download
 * enters by `ajouter`, advances by `progresser` and leaves the running state in `terminer`,
 * reached from `finir`, `echouer` or `annuler`. Meanwhile a `Suivi` under the same id holds its
 * cancel callback, speed samples and redraw throttle. `change` carries the id of an entry that
 * changed, or 0 when entries were added or removed. `reprendre` settles what an earlier run left
 * unfinished.
 */
#include "window/logique/liste_telechargements.hpp"

#include <algorithm>
#include <system_error>

#include <glib.h>

#include "history/url.hpp"
#include "window/logique/texte_telechargements.hpp"

namespace sorvenia {
namespace fs = std::filesystem;

namespace {

// The window over which the speed is measured: long enough to smooth bursts, short enough
// to follow a change of pace.
constexpr std::chrono::seconds kFenetreVitesse{3};

std::int64_t millisecondes(Horloge::Instant t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

std::string hote(const std::string& adresse) {
    const auto url = Url::analyser(adresse);
    return url && url->hote ? *url->hote : std::string();
}

bool existe(const fs::path& chemin) {
    std::error_code erreur;
    // Looks at the link itself, so a symbolic link whose target is gone still counts as existing.
    return fs::exists(fs::symlink_status(chemin, erreur));
}

}  // namespace

void supprimerPartiel(const fs::path& partiel) {
    // Without this test, an empty path would become the bare suffix below, a relative name in the
    // current directory.
    if (partiel.empty()) return;
    std::error_code erreur;
    fs::remove(partiel, erreur);
    fs::remove(partiel.string() + kSuffixeTemporaire, erreur);
}

// Lives from `ajouter` to `terminer`, so its presence marks a download started by this run and
// still going.
struct ListeTelechargements::Suivi {
    std::function<void()> annuler;
    std::unique_ptr<Minuterie> report;  // a redraw held back by the throttle
    std::optional<Horloge::Instant> signale;  // when it was last shown
    std::deque<std::pair<Horloge::Instant, std::uint64_t>> echantillons;
};

ListeTelechargements::ListeTelechargements(Horloge& horloge, fs::path fichier)
    : horloge_(horloge), fichier_(std::move(fichier)) {
    if (fichier_.empty()) return;
    entrees_ = chargerTelechargements(fichier_);
    // New ids start above the highest one loaded: with 4 and 9 in the file, the next is at least
    // 10.
    for (const auto& e : entrees_) prochain_ = std::max(prochain_, e.id + 1);
}

void ListeTelechargements::reprendre() {
    bool change = false;
    for (auto& e : entrees_) {
        if (suivis_.contains(e.id)) continue;  // one of this run's
        if (!e.partiel.empty()) {
            // What an earlier run was writing: never finished. Only under the name this list
            // gives partial files, whatever the file says.
            if (fs::path(e.partiel) == cheminPartiel(e.chemin)) supprimerPartiel(e.partiel);
            // Dropped even when the file was left alone, so a path under another name isn't looked
            // at again at the next start.
            e.partiel.clear();
            change = true;
        }
        if (e.etat == EtatTelechargement::enCours) {
            e.etat = EtatTelechargement::echoue;
            e.raison = RaisonEchec::interrompu;
            change = true;
        }
    }
    if (change) enregistrer();
}

ListeTelechargements::~ListeTelechargements() { vivant_.mourir(); }

std::optional<fs::path> ListeTelechargements::reserver(const std::string& nomSuggere) {
    return reservations_.reserver(nomSuggere);
}

std::function<void()> ListeTelechargements::liberation(const fs::path& chemin) {
    // The callback captures `this` and may be kept by others, so it goes out through `vivant_`,
    // which the destructor ends.
    return vivant_.garder([this, chemin] { reservations_.liberer(chemin); });
}

// The pointer leads into `entrees_` and holds only until entries are added or removed.
EntreeTelechargement* ListeTelechargements::trouver(std::uint64_t id) {
    const auto it = std::find_if(entrees_.begin(), entrees_.end(), [id](const auto& e) { return e.id == id; });
    return it == entrees_.end() ? nullptr : &*it;
}

const EntreeTelechargement* ListeTelechargements::entree(std::uint64_t id) const {
    return const_cast<ListeTelechargements*>(this)->trouver(id);
}

std::uint64_t ListeTelechargements::ajouter(const std::string& adresse, const fs::path& chemin,
                                            const fs::path& partiel, std::function<void()> annuler) {
    std::uint64_t id = 0;
    // A retry takes its old row's place: after `reessayer(7)`, the next download of that address
    // gets id 7 again, and the old entry goes before the new one is put in front.
    if (const auto r = relances_.find(adresse); r != relances_.end()) {
        id = r->second;
        relances_.erase(r);
        std::erase_if(entrees_, [id](const auto& e) { return e.id == id; });
    }
    if (id == 0) id = prochain_++;
    EntreeTelechargement e;
    e.id = id;
    e.adresse = adresse;
    e.chemin = chemin.string();
    e.partiel = partiel.string();
    e.debut = millisecondes(horloge_.maintenant());
    entrees_.insert(entrees_.begin(), std::move(e));
    // The oldest that is over goes; running ones stay whatever their number.
    while (entrees_.size() > kMaxTelechargements) {
        auto vieux = std::find_if(entrees_.rbegin(), entrees_.rend(),
                                  [](const auto& x) { return x.etat != EtatTelechargement::enCours; });
        // When every entry is running, the list stays over the limit.
        if (vieux == entrees_.rend()) break;
        // `base()` points one past the element a reverse iterator stands for, hence the step: for
        // the entry at index 5, `vieux.base()` is at 6 and `std::next(vieux).base()` at 5.
        entrees_.erase(std::next(vieux).base());
    }
    auto suivi = std::make_unique<Suivi>();
    suivi->annuler = std::move(annuler);
    // A first sample of zero bytes gives `vitesse` a starting point, so one progress report is
    // enough to measure from.
    suivi->echantillons.emplace_back(horloge_.maintenant(), 0);
    suivis_[id] = std::move(suivi);
    enregistrer();
    change.emit(0);
    return id;
}

void ListeTelechargements::progresser(std::uint64_t id, std::uint64_t recus, std::uint64_t total) {
    auto* e = trouver(id);
    const auto s = suivis_.find(id);
    if (!e || s == suivis_.end() || e->etat != EtatTelechargement::enCours) return;
    e->recus = recus;
    e->total = total;
    const auto maintenant = horloge_.maintenant();
    auto& echantillons = s->second->echantillons;
    // The front sample goes only once the next one is itself 3 seconds old, so that the rest still
    // spans the window. With samples at 0, 1, 2 and 4 s, the one at 0 goes and those from 1 to 4 s
    // stay.
    echantillons.emplace_back(maintenant, recus);
    while (echantillons.size() > 2 && maintenant - echantillons[1].first >= kFenetreVitesse) echantillons.pop_front();
    signaler(id);
}

// Shows the first change at once, then at most one per `kIntervalle`. A change that comes too
// early books a single redraw for the time left; later ones need none of their own, since the
// entry already holds their figures. The id must have a `Suivi`, which `progresser` checks.
void ListeTelechargements::signaler(std::uint64_t id) {
    auto& suivi = *suivis_.at(id);
    if (suivi.report) return;  // already due
    const auto maintenant = horloge_.maintenant();
    if (!suivi.signale || maintenant - *suivi.signale >= kIntervalle) {
        suivi.signale = maintenant;
        change.emit(id);
        return;
    }
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(kIntervalle - (maintenant - *suivi.signale));
    suivi.report = horloge_.apres(reste, [this, id] {
        const auto s = suivis_.find(id);
        if (s == suivis_.end()) return;
        auto report = std::move(s->second->report);  // this task's own handle: released last
        s->second->signale = horloge_.maintenant();
        change.emit(id);
    });
}

// The shared end of every download. Only a finished one keeps its partial file from being deleted.
// The signal comes last, once the list is consistent and saved, and uses a copied id because a
// listener may remove the entry and leave `e` dangling.
void ListeTelechargements::terminer(EntreeTelechargement& e, EtatTelechargement etat, RaisonEchec raison) {
    const std::uint64_t id = e.id;
    e.etat = etat;
    e.raison = raison;
    if (etat != EtatTelechargement::fini) supprimerPartiel(e.partiel);
    e.partiel.clear();
    if (const auto s = suivis_.find(id); s != suivis_.end()) {
        suivis_.erase(s);
    }
    reservations_.liberer(e.chemin);
    enregistrer();
    change.emit(id);
}

void ListeTelechargements::finir(std::uint64_t id) {
    auto* e = trouver(id);
    if (!e || e->etat != EtatTelechargement::enCours) return;
    std::error_code erreur;
    const auto taille = fs::file_size(e->chemin, erreur);
    // The size on disk replaces both the counted and the announced bytes; if it can't be read, the
    // last reported figures stay.
    if (!erreur) e->recus = e->total = taille;
    terminer(*e, EtatTelechargement::fini, RaisonEchec::aucune);
}

void ListeTelechargements::echouer(std::uint64_t id, RaisonEchec raison) {
    auto* e = trouver(id);
    if (!e || e->etat != EtatTelechargement::enCours) return;
    // A failure without a reason is recorded as a cancellation.
    terminer(*e, raison == RaisonEchec::aucune ? EtatTelechargement::annule : EtatTelechargement::echoue, raison);
}

void ListeTelechargements::annuler(std::uint64_t id) {
    auto* e = trouver(id);
    if (!e || e->etat != EtatTelechargement::enCours) return;
    // The engine's own notice may come later, or never (a download it has let go): cancelled
    // here and now, whatever it says next.
    std::function<void()> arret;
    // Taken out first because `terminer` destroys the `Suivi`. It is called last, so an engine
    // that answers at once through `echouer` or `finir` finds the entry no longer running and
    // changes nothing.
    if (const auto s = suivis_.find(id); s != suivis_.end()) arret = std::move(s->second->annuler);
    terminer(*e, EtatTelechargement::annule, RaisonEchec::aucune);
    if (arret) arret();
}

std::optional<std::string> ListeTelechargements::reessayer(std::uint64_t id) {
    const auto* e = trouver(id);
    if (!e || e->etat == EtatTelechargement::enCours || e->adresse.empty()) return std::nullopt;
    // Starts nothing itself: the caller loads the returned address, and `ajouter` then finds the
    // id here. If two rows share an address, the last one retried wins.
    relances_[e->adresse] = id;
    return e->adresse;
}

void ListeTelechargements::retirer(std::uint64_t id) {
    const auto* e = trouver(id);
    if (!e || e->etat == EtatTelechargement::enCours) return;
    std::erase_if(entrees_, [id](const auto& x) { return x.id == id; });
    enregistrer();
    change.emit(0);
}

void ListeTelechargements::vider() {
    const auto avant = entrees_.size();
    std::erase_if(entrees_, [](const auto& e) { return e.etat != EtatTelechargement::enCours; });
    // Done before the early return, so pending retries are forgotten even when no row goes.
    relances_.clear();
    if (entrees_.size() == avant) return;
    enregistrer();
    change.emit(0);
}

void ListeTelechargements::toutArreter() {
    // The ids are copied first because `annuler` erases from `suivis_`, which would break a loop
    // running over it.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, suivi] : suivis_) ids.push_back(id);
    for (const auto id : ids) annuler(id);
}

std::size_t ListeTelechargements::enCours() const { return suivis_.size(); }

std::optional<double> ListeTelechargements::progression() const {
    std::uint64_t recus = 0, total = 0;
    for (const auto& e : entrees_) {
        // Downloads of unknown size count in neither sum. With 30 of 100 and 50 of 300 bytes
        // received, the result is 80 / 400, or 0.2.
        if (e.etat != EtatTelechargement::enCours || e.total == 0) continue;
        recus += std::min(e.recus, e.total);
        total += e.total;
    }
    if (total == 0) return std::nullopt;
    return static_cast<double>(recus) / static_cast<double>(total);
}

std::optional<double> ListeTelechargements::vitesse(std::uint64_t id) const {
    const auto s = suivis_.find(id);
    if (s == suivis_.end()) return std::nullopt;
    const auto& ech = s->second->echantillons;
    if (ech.size() < 2) return std::nullopt;
    const auto duree = std::chrono::duration<double>(ech.back().first - ech.front().first).count();
    // Under half a second the figure would be too jumpy to show. A count that went down is refused
    // as well, since the unsigned subtraction below would wrap. From 0 to 3,000,000 bytes in 2 s
    // gives 1,500,000 a second.
    if (duree < 0.5 || ech.back().second < ech.front().second) return std::nullopt;
    return static_cast<double>(ech.back().second - ech.front().second) / duree;
}

LigneTelechargement ListeTelechargements::ligne(const EntreeTelechargement& e) const {
    LigneTelechargement l;
    l.nom = fs::path(e.chemin).filename().string();
    switch (e.etat) {
        case EtatTelechargement::enCours: {
            l.enCours = l.annuler = true;
            l.detail = texteTaille(e.recus);
            if (e.total > 0) {
                l.detail += " sur " + texteTaille(e.total);
                // Capped at 1, for a server that sends more than it announced.
                l.fraction = std::min(1.0, static_cast<double>(e.recus) / static_cast<double>(e.total));
            }
            if (const auto v = vitesse(e.id)) {
                l.detail += " — " + texteVitesse(*v);
                // Keeps the unsigned difference from wrapping and a stalled download from dividing
                // by zero.
                if (e.total > e.recus && *v > 0) {
                    l.detail += " — " + texteRestant(static_cast<double>(e.total - e.recus) / *v);
                }
            }
            break;
        }
        case EtatTelechargement::fini:
            l.retirer = true;
            // Checked each time the row is built, so a file deleted since then offers a retry in
            // place of opening.
            if (!existe(e.chemin)) {
                l.detail = "Fichier supprimé.";
                l.reessayer = true;
                break;
            }
            l.ouvrir = l.afficher = true;
            l.detail = texteTaille(e.recus);
            if (const auto h = hote(e.adresse); !h.empty()) l.detail += " — " + h;
            break;
        case EtatTelechargement::echoue:
        case EtatTelechargement::annule:
            l.detail = texteRaison(e.etat, e.raison);
            l.reessayer = l.retirer = true;
            break;
    }
    return l;
}

void ListeTelechargements::enregistrer() const {
    // Without a file the list lives in memory only.
    if (!fichier_.empty()) enregistrerTelechargements(fichier_, entrees_);
}

}  // namespace sorvenia
