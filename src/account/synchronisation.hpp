#pragma once
// The profile (home sites, accent, search engine) kept in step with the account, once for the
// whole application: the settings are one per user, so are their pulls, pushes, fingerprint
// and status line. The newer profile wins, by the date of its last change. Whoever shows the
// status line or the profile observes `change`.

#include <functional>
#include <optional>
#include <string>

#include <sigc++/signal.h>

#include "interfaces/horloge.hpp"
#include "interfaces/vivant.hpp"

namespace sorvenia {

class Compte;
class Reglages;
struct ReponseCompte;

class Synchronisation {
public:
    struct Changement {
        bool reglages = false;  // a pulled profile was stored and saved
        bool accent = false;    // with another accent, already given to the palette
    };

    // No account: synchronisation unavailable, said on the status line at each pull.
    Synchronisation(Horloge& horloge, Compte* compte, Reglages& reglages);
    ~Synchronisation();
    Synchronisation(const Synchronisation&) = delete;
    Synchronisation& operator=(const Synchronisation&) = delete;

    // The first pull 3 s later; then, every 5 s, the push that fell due and the pull when the
    // last one is more than 600 s old.
    void demarrer();
    // For good: timers stopped, answers still on their way dropped.
    void arreter();

    // Pull now, and reconcile by dates.
    void synchroniser();
    // Push the profile now.
    void envoyerProfil();
    // After any settings change: a changed profile is dated now and pushed 4 s after the
    // last change of a burst.
    void profilChange();
    // The stored profile changed, but by nobody's choice (ids given to folders): taken as
    // seen, neither dated nor pushed.
    void profilAdopte();

    // "", "Synchronisé à 14:05.", or why it could not.
    const std::string& etat() const { return etat_; }
    // After each outcome: the status line (maybe unchanged) and what a pull stored.
    sigc::signal<void(Changement)> change;

private:
    enum class Relance { non, apresRefus };  // a pull set off by a refused push never pushes back
    enum class Envoi { rien, envoye, refuse, echec, sansJeton };
    void entretien();
    void tirer(Relance relance);
    void recevoir(const ReponseCompte& reponse, Relance relance);
    void pousser(std::function<void(Envoi)> puis);
    void afficher(std::string ligne, Changement changement);
    void afficher(std::string ligne);
    void afficherSynchronise(Changement changement);
    void afficherSynchronise();
    bool disponible() const;

    Horloge& horloge_;
    Compte* compte_;
    Reglages& reglages_;
    std::string etat_;
    std::string derniereEmpreinte_;
    std::optional<Horloge::Instant> aEnvoyer_;
    Horloge::Instant vue_{};  // the last pull asked, even with synchronisation off
    bool tirageEnCours_ = false;
    std::unique_ptr<Minuterie> premiere_;
    std::unique_ptr<Minuterie> tour_;
    Vivant vivant_;
};

}  // namespace sorvenia
