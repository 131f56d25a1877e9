#pragma once
// Gets the blocker's rule lists for one host list into the engine's store: loads what an
// earlier run compiled from the same text, compiles the rest one list after the other, and
// rewrites the record after each list so that a run cut short leaves the next start only
// the rest to do. A list the engine refuses is split in halves until the faulty rule stands
// alone and is dropped. Any other failure ends the work at once with the lists got so far:
// the record still names the first list not done, and the next start tries from there.
//
// The application may ship a store compiled from its own host list when it was built: when
// that store's record names the same text, its lists are the answer and nothing is compiled
// nor written. For any other text (a list the user edited), the shipped lists stand in while
// the profile's store gets the right ones, so that no page goes unblocked meanwhile.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/logique/magasin_listes.hpp"

namespace sorvenia {

struct RegistreBloqueur;

class PreparationBloqueur {
public:
    struct Resultat {
        std::vector<std::string> identifiants;  // the lists got, in order
        bool complet = false;  // every host is in one of them, or was refused alone
        bool repris = false;   // all of them came from the store, nothing compiled
        bool livre = false;    // they are the shipped store's
    };

    // Each refused host costs about two dozen compilations to isolate. Past this many in one
    // run it is the engine refusing the rules' very form, not a host, and isolating every one
    // would cost two compilations per host: the work stops as for any other failure.
    static constexpr std::size_t refusesMax = 8;

    // Runs a task on a later turn of the loop. Reading a long host list into hosts takes
    // about 10 ms, handing a list to the engine as much: the reading is done a slice per turn
    // and each list on a turn of its own, none of it in `lancer`.
    using PlusTard = std::function<void(std::function<void()>)>;

    // `livres`, when given, is the shipped store, only ever read; it must outlive this object.
    // Without `plusTard`, everything runs at once.
    explicit PreparationBloqueur(MagasinListes& magasin, MagasinListes* livres = nullptr, PlusTard plusTard = {})
        : magasin_(magasin), livres_(livres), plusTard_(std::move(plusTard)) {}
    PreparationBloqueur(const PreparationBloqueur&) = delete;
    PreparationBloqueur& operator=(const PreparationBloqueur&) = delete;

    // Starts getting the lists of the "pubs.txt" text `texte`, unless a start is still
    // running. `fin` gets the outcome once, from a completion of the store; never after this
    // object is gone (which abandons the work where it stands). `enAttendant` is called, at
    // most once and before `fin`, when some list must be compiled: with the shipped store's
    // lists that stand in until then (their identifiers, in order), or with none when there
    // are none to stand in. A run that only loads lists never calls it.
    void lancer(const std::string& texte, std::function<void(Resultat)> fin,
                std::function<void(std::vector<std::string>)> enAttendant = {});
    bool enCours() const { return travail_ != nullptr; }
    // Lists handed to the compiler since creation.
    std::size_t compilations() const { return compilations_; }

private:
    struct Travail;
    void depuisProfil(const std::shared_ptr<Travail>& travail);
    void reprendre(const std::shared_ptr<Travail>& travail, RegistreBloqueur registre);
    // Hands the shipped lists, once loaded, or none to `enAttendant`, at most once a run.
    void remplacants(const std::shared_ptr<Travail>& travail);
    // Loads every list `registre` names from `magasin`; `fin(true)` once all are in.
    void chargerTout(MagasinListes& magasin, const std::shared_ptr<Travail>& travail, const RegistreBloqueur& registre,
                     std::function<void(const std::shared_ptr<Travail>&, bool)> fin);
    void poursuivre(const std::shared_ptr<Travail>& travail, RegistreBloqueur registre);
    // Reads the hosts a slice of the text per turn, then cuts them into the lists to compile.
    void lire(const std::shared_ptr<Travail>& travail);
    void suivante(const std::shared_ptr<Travail>& travail);
    void recevoir(const std::shared_ptr<Travail>& travail, const std::string& identifiant, IssueCompilation issue);
    void terminer(const std::shared_ptr<Travail>& travail, bool complet);
    // `etape`, later when there is a `plusTard_`, unless the work is abandoned by then.
    void ensuite(const std::shared_ptr<Travail>& travail, std::function<void(const std::shared_ptr<Travail>&)> etape);

    MagasinListes& magasin_;
    MagasinListes* livres_;
    PlusTard plusTard_;
    std::shared_ptr<Travail> travail_;  // what completions hold weakly
    std::size_t compilations_ = 0;
};

}  // namespace sorvenia
