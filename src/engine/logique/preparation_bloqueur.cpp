/*
 * Brings the blocker's rule lists into use by the shortest route: the shipped lists when they
 * match the host text, else those recorded in the profile's store, else a compilation in pieces.
 * One run goes at a time, its state in a shared Travail. Control goes from lancer through
 * depuisProfil and reprendre to poursuivre, then lire cuts the hosts into lists, and suivante and
 * recevoir take turns compiling them until terminer reports. The record is saved after each
 * finished list, so an interrupted compilation can resume there.
 */
#include "engine/logique/preparation_bloqueur.hpp"

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/logique/bloqueur.hpp"
#include "engine/logique/registre_bloqueur.hpp"
#include "interfaces/trace.hpp"

namespace sorvenia {

// The state of one run, kept alive by `travail_`. Callbacks given to the stores or the scheduler
// hold it weakly, so an answer that comes after the run or its owner is gone finds nothing and
// does not touch `this`.
struct PreparationBloqueur::Travail {
    std::string texte;
    std::string empreinte;
    std::function<void(Resultat)> fin;
    std::function<void(std::vector<std::string>)> enAttendant;
    std::optional<RegistreBloqueur> livre;  // the shipped store's record, when whole
    RegistreBloqueur registre;  // what the profile's store holds so far
    // Lists still to compile, each with the rank of the list of the file it comes from.
    std::deque<std::pair<std::size_t, std::vector<std::string>>> restants;
    std::vector<std::string> hotes;  // read from `texte` so far
    std::size_t lu = 0;              // how much of `texte` that is
    std::size_t refuses = 0;  // hosts dropped, alone, by the engine
    bool repris = false;
    bool depuisLivres = false;
    bool remplacantsDemandes = false;
    // Set by terminer. A caller up the stack may still hold the run at that point, so remplacants
    // tests this as well as the weak pointer.
    bool fini = false;
};

void PreparationBloqueur::lancer(const std::string& texte, std::function<void(Resultat)> fin,
                                 std::function<void(std::vector<std::string>)> enAttendant) {
    // A call made while a run is going is ignored, and its `fin` is not called.
    if (travail_) return;
    auto travail = std::make_shared<Travail>();
    travail->texte = texte;
    travail->empreinte = Bloqueur::empreinte(texte);
    travail->fin = std::move(fin);
    travail->enAttendant = std::move(enAttendant);
    travail_ = travail;
    // The shipped store is optional. A complete shipped record is kept even when its fingerprint
    // differs from the text's: its lists can then stand in while the new ones compile.
    if (livres_) {
        const auto lu = livres_->lireRegistre();
        auto livre = lu ? Bloqueur::lireRegistre(*lu) : std::nullopt;
        if (livre && livre->complet()) travail->livre = std::move(livre);
    }
    if (travail->livre && travail->livre->empreinte == travail->empreinte) {
        chargerTout(*livres_, travail, *travail->livre, [this](const std::shared_ptr<Travail>& t, bool tout) {
            if (!tout) {
                // Written by another version of the engine, say: as if nothing were shipped.
                t->livre.reset();
                // With `livre` gone, remplacants reports an empty set instead of asking again for
                // lists that have just failed to load.
                depuisProfil(t);
                return;
            }
            trace::marque("bloqueur livré");
            t->registre = *t->livre;
            t->repris = true;
            t->depuisLivres = true;
            terminer(t, true);
        });
        return;
    }
    depuisProfil(travail);
}

void PreparationBloqueur::depuisProfil(const std::shared_ptr<Travail>& travail) {
    const auto lu = magasin_.lireRegistre();
    auto enregistre = lu ? Bloqueur::lireRegistre(*lu) : std::nullopt;
    if (enregistre && enregistre->empreinte == travail->empreinte) {
        reprendre(travail, std::move(*enregistre));
        return;
    }
    // Compiling for sure: what stands in meanwhile is asked for first.
    remplacants(travail);
    ensuite(travail, [this](const std::shared_ptr<Travail>& t) { poursuivre(t, RegistreBloqueur{t->empreinte}); });
}

// Without a scheduler the step runs at once, nested in the caller: a text of 1 MiB then makes lire
// about eight calls deep. With one, each step waits for its turn.
void PreparationBloqueur::ensuite(const std::shared_ptr<Travail>& travail,
                                  std::function<void(const std::shared_ptr<Travail>&)> etape) {
    if (!plusTard_) {
        etape(travail);
        return;
    }
    std::weak_ptr<Travail> faible = travail;
    plusTard_([faible, etape = std::move(etape)] {
        if (auto t = faible.lock()) etape(t);
    });
}

// Requests the lists together and calls `fin` once, after the last answer, whatever the order. A
// single failure makes the result false, but the other answers are still awaited: with three
// lists, `attendus` goes 3, 2, 1, 0.
void PreparationBloqueur::chargerTout(MagasinListes& magasin, const std::shared_ptr<Travail>& travail,
                                      const RegistreBloqueur& registre,
                                      std::function<void(const std::shared_ptr<Travail>&, bool)> fin) {
    struct Chargement {
        std::size_t attendus = 0;
        bool manque = false;
        std::function<void(const std::shared_ptr<Travail>&, bool)> fin;
    };
    auto chargement = std::make_shared<Chargement>();
    chargement->attendus = registre.identifiants.size();
    chargement->fin = std::move(fin);
    std::weak_ptr<Travail> faible = travail;
    for (const std::string& identifiant : std::vector<std::string>(registre.identifiants)) {
        magasin.charger(identifiant, [faible, chargement](bool charge) {
            auto t = faible.lock();
            if (!t) return;
            chargement->manque = chargement->manque || !charge;
            if (--chargement->attendus > 0) return;
            chargement->fin(t, !chargement->manque);
        });
    }
}

void PreparationBloqueur::reprendre(const std::shared_ptr<Travail>& travail, RegistreBloqueur registre) {
    auto enregistre = std::make_shared<RegistreBloqueur>(std::move(registre));
    chargerTout(magasin_, travail, *enregistre, [this, enregistre](const std::shared_ptr<Travail>& t, bool tout) {
        if (!tout) {
            // Gone, or written by another engine version: compile from the file after all.
            poursuivre(t, RegistreBloqueur{enregistre->empreinte});
            return;
        }
        trace::marque("bloqueur repris du magasin");
        // A partial record is of use too: its loaded lists are kept and the rest is compiled, but
        // the result is then not reported as taken up from the store.
        t->repris = enregistre->complet();
        poursuivre(t, std::move(*enregistre));
    });
}

// Asks at most once per run, though two paths lead here. It is all or nothing: without a shipped
// record, or if one of its lists fails to load, `enAttendant` gets an empty set.
void PreparationBloqueur::remplacants(const std::shared_ptr<Travail>& travail) {
    if (!travail->enAttendant || travail->remplacantsDemandes) return;
    travail->remplacantsDemandes = true;
    if (!travail->livre) {
        travail->enAttendant({});
        return;
    }
    chargerTout(*livres_, travail, *travail->livre, [](const std::shared_ptr<Travail>& t, bool tout) {
        if (t->fini) return;
        if (tout) trace::marque("bloqueur : listes livrées en attendant");
        t->enAttendant(tout ? t->livre->identifiants : std::vector<std::string>{});
    });
}

void PreparationBloqueur::poursuivre(const std::shared_ptr<Travail>& t, RegistreBloqueur registre) {
    t->registre = std::move(registre);
    // Nothing is left to compile, and suivante finishes at once on the empty queue. Otherwise the
    // whole text is read again, even for a partial record, because the lists must be cut from the
    // start to keep their ranks.
    if (t->registre.complet() && t->registre.lotsFaits > 0) {
        suivante(t);
        return;
    }
    t->hotes.clear();
    t->lu = 0;
    lire(t);
}

void PreparationBloqueur::lire(const std::shared_ptr<Travail>& t) {
    // About a millisecond of reading per turn, cut at a line's end.
    constexpr std::size_t tranche = 128 * 1024;
    const std::string_view texte = t->texte;
    std::size_t fin = std::min(texte.size(), t->lu + tranche);
    if (fin < texte.size()) {
        // The slice is extended to the end of its line so that no host is split in two. If the
        // newline is at 131080, the slice ends at 131081, where the next one starts; without a
        // newline it takes the rest of the text.
        const std::size_t ligne = texte.find('\n', fin);
        fin = ligne == std::string_view::npos ? texte.size() : ligne + 1;
    }
    auto hotes = Bloqueur::hotes(texte.substr(t->lu, fin - t->lu));
    t->hotes.insert(t->hotes.end(), std::make_move_iterator(hotes.begin()), std::make_move_iterator(hotes.end()));
    t->lu = fin;
    if (t->lu < texte.size()) {
        ensuite(t, [this](const std::shared_ptr<Travail>& travail) { lire(travail); });
        return;
    }
    auto lots = Bloqueur::lots(std::move(t->hotes), Bloqueur::reglesParListe);
    RegistreBloqueur& registre = t->registre;
    // The same text can be cut into another number of lists if `reglesParListe` has changed since
    // the record was written, and its ranks would then point at other hosts.
    if (registre.lotsFaits > 0 && registre.lotsTotal != lots.size()) {
        registre = RegistreBloqueur{registre.empreinte};  // not what we wrote: start again
    }
    // The lists about to be overwritten no longer match any record.
    if (registre.lotsFaits == 0) magasin_.effacerRegistre();
    registre.lotsTotal = lots.size();
    // Ranks already done are skipped: with two lists done out of five, ranks 2, 3 and 4 are
    // queued.
    for (std::size_t rang = registre.lotsFaits; rang < lots.size(); ++rang) {
        t->restants.emplace_back(rang, std::move(lots[rang]));
    }
    remplacants(t);
    ensuite(t, [this](const std::shared_ptr<Travail>& travail) { suivante(travail); });
}

void PreparationBloqueur::suivante(const std::shared_ptr<Travail>& t) {
    if (t->restants.empty()) {
        terminer(t, true);
        return;
    }
    // The number grows with each attempt, refused ones included, so a piece of a split list does
    // not overwrite one compiled earlier in the run. The piece stays at the head of the queue
    // until recevoir takes it off.
    const std::string identifiant = Bloqueur::identifiantListe(t->registre.essais++);
    ++compilations_;
    std::weak_ptr<Travail> faible = t;
    magasin_.compiler(identifiant, Bloqueur::regles(t->restants.front().second),
                      [this, faible, identifiant](IssueCompilation issue) {
                          if (auto travail = faible.lock()) recevoir(travail, identifiant, issue);
                      });
}

void PreparationBloqueur::recevoir(const std::shared_ptr<Travail>& t, const std::string& identifiant,
                                   IssueCompilation issue) {
    // Moved out before the pop, which destroys the element.
    auto [rang, lot] = std::move(t->restants.front());
    t->restants.pop_front();
    RegistreBloqueur& registre = t->registre;
    switch (issue) {
    case IssueCompilation::compilee:
        registre.identifiants.push_back(identifiant);
        break;
    case IssueCompilation::refusee:
        // Halving closes in on the refused host: a list of 4,000 with one bad host is down to that
        // host after at most 12 splits, as 2^12 is 4,096. Both halves keep the rank of their list,
        // and the second is pushed first so that the first is compiled next.
        if (lot.size() > 1) {
            // A host the engine refuses costs only itself.
            const auto milieu = lot.begin() + static_cast<std::ptrdiff_t>(lot.size() / 2);
            t->restants.emplace_front(rang, std::vector<std::string>(milieu, lot.end()));
            t->restants.emplace_front(rang, std::vector<std::string>(lot.begin(), milieu));
        } else if (++t->refuses > refusesMax) {
            terminer(t, false);
            return;
        }
        break;
    case IssueCompilation::echec:
        // Nothing says the list is at fault: the same store would fail its pieces too.
        terminer(t, false);
        return;
    }
    // A list of the file is done once nothing of it is left: the record then covers it.
    if (t->restants.empty() || t->restants.front().first != rang) {
        // Lists are finished in order, so the rank plus one is the number done. Pieces of one list
        // share its rank, which is why the record waits until the head of the queue bears another.
        registre.lotsFaits = rang + 1;
        magasin_.ecrireRegistre(Bloqueur::ecrireRegistre(registre));
    }
    suivante(t);
}

void PreparationBloqueur::terminer(const std::shared_ptr<Travail>& t, bool complet) {
    if (!complet) {
        trace::marque("bloqueur arrêté");
    } else if (!t->repris) {
        trace::marque("bloqueur compilé");
    }
    // An incomplete run still hands over the lists it has. The result is built before the run is
    // let go.
    Resultat resultat{t->registre.identifiants, complet, complet && t->repris, t->depuisLivres};
    t->fini = true;
    // Frees the place before `fin`, so that lancer accepts a new run from inside it. `t` must
    // therefore refer to a pointer other than `travail_` itself, which is empty from here on.
    travail_.reset();
    // Last: `fin` may start another run, or end this object.
    auto fin = std::move(t->fin);
    fin(std::move(resultat));
}

}  // namespace sorvenia
