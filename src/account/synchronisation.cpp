/*
 * Keeps the stored profile and the account's copy in step. Two timers, or a direct call, lead to
 * tirer(), which asks for a token, fetches the remote profile and hands it to recevoir(); that one
 * adopts it, pushes ours through pousser(), or only reports. A local change is dated by
 * profilChange() and pushed later by entretien(). The fingerprint of the last profile seen tells a
 * real change from one already known. Answers come back through vivant_, which drops them after
 * arreter().
 */
#include "account/synchronisation.hpp"

#include <chrono>
#include <utility>

#include "account/service.hpp"
#include "interfaces/compte.hpp"
#include "settings/reglages.hpp"
#include "window/logique/synchro.hpp"

namespace sorvenia {

namespace {
constexpr std::chrono::seconds kPremiereSynchro{3};
constexpr std::chrono::seconds kDelaiEnvoi{4};
constexpr std::chrono::seconds kIntervalle{600};
constexpr std::chrono::seconds kTour{5};
}  // namespace

Synchronisation::Synchronisation(Horloge& horloge, Compte* compte, Reglages& reglages)
    : horloge_(horloge), compte_(compte), reglages_(reglages), derniereEmpreinte_(empreinteProfil(reglages)) {}

Synchronisation::~Synchronisation() = default;

void Synchronisation::demarrer() {
    // Taken afresh, so that whatever changed since construction is not dated as a new change.
    derniereEmpreinte_ = empreinteProfil(reglages_);
    premiere_ = horloge_.apres(kPremiereSynchro, [this] { synchroniser(); });
    tour_ = horloge_.chaque(kTour, [this] { entretien(); });
}

void Synchronisation::arreter() {
    premiere_.reset();
    tour_.reset();
    vivant_.mourir();
}

void Synchronisation::entretien() {
    const auto maintenant = horloge_.maintenant();
    // With a 4 s delay and a tick every 5 s, a push leaves between 4 and about 9 s after the last
    // change. The deadline is cleared first, so the next tick does not push again.
    if (aEnvoyer_ && maintenant > *aEnvoyer_) {
        aEnvoyer_.reset();
        envoyerProfil();
    }
    // vue_ starts at the epoch, which would count as overdue: the first pull, at 3 s, sets it
    // before the first tick at 5 s.
    if (maintenant - vue_ > kIntervalle) synchroniser();
}

void Synchronisation::profilChange() {
    // A setting outside the profile leaves the fingerprint as it was, and the date with it.
    std::string empreinte = empreinteProfil(reglages_);
    if (empreinte == derniereEmpreinte_) return;
    derniereEmpreinte_ = std::move(empreinte);
    const auto maintenant = horloge_.maintenant();
    // Dated even with synchronisation off: once it is on, the dates decide which side wins.
    reglages_.poser("SynchroDate", millisecondes(maintenant));
    reglages_.enregistrer();
    // Each further change moves the deadline: a burst goes out once.
    if (reglages_.b("Synchro")) aEnvoyer_ = maintenant + kDelaiEnvoi;
}

void Synchronisation::profilAdopte() { derniereEmpreinte_ = empreinteProfil(reglages_); }

bool Synchronisation::disponible() const { return compte_ && Service::disponible(); }

void Synchronisation::afficher(std::string ligne, Changement changement) {
    etat_ = std::move(ligne);
    change.emit(changement);
}

void Synchronisation::afficher(std::string ligne) { afficher(std::move(ligne), Changement{}); }

void Synchronisation::afficherSynchronise(Changement changement) {
    afficher(ligneSynchronise(horloge_.maintenant()), changement);
}

void Synchronisation::afficherSynchronise() { afficherSynchronise(Changement{}); }

void Synchronisation::synchroniser() { tirer(Relance::non); }

void Synchronisation::tirer(Relance relance) {
    // Set before any early return, so that a pull that is off, unavailable or already running also
    // waits 600 s for the next timed try.
    vue_ = horloge_.maintenant();
    if (!reglages_.b("Synchro")) return;
    if (!disponible()) {
        afficher(kSynchroIndisponible);
        return;
    }
    // A slow account would otherwise see a pull stacked on every tick.
    if (tirageEnCours_) return;
    // Lowered on both ways out, no token and any reply: left up, it would block every later pull.
    tirageEnCours_ = true;
    compte_->jeton(vivant_.garder([this, relance](std::optional<std::string> jeton) {
        if (!jeton) {
            tirageEnCours_ = false;
            afficher(kSynchroConnexion);
            return;
        }
        compte_->appeler("GET", kCheminProfil, *jeton, std::nullopt,
                         vivant_.garder([this, relance](ReponseCompte reponse) {
                             // Lowered before recevoir(), which may push: a refusal then calls
                             // tirer() again, and the flag would stop it.
                             tirageEnCours_ = false;
                             recevoir(reponse, relance);
                         }));
    }));
}

void Synchronisation::recevoir(const ReponseCompte& reponse, Relance relance) {
    if (reponse.statut != 200 || !reponse.reponse || !reponse.reponse->is_object()) {
        afficher(kSynchroImpossible);
        return;
    }
    const Reconciliation r = reconcilier(reglages_, *reponse.reponse, horloge_.maintenant());
    if (r.issue == Reconciliation::Issue::distantPlusRecent) {
        Changement changement;
        // The remote profile can be the newer one and still not be applied: nothing is saved then,
        // and changement stays all false.
        if (r.applique) {
            reglages_.enregistrer();
            // The pulled profile is nobody's change: it is not dated and pushed back.
            derniereEmpreinte_ = empreinteProfil(reglages_);
            changement = {true, r.accent};
        }
        // Told after the save and the new fingerprint, so an observer that calls profilChange()
        // finds nothing to date.
        afficherSynchronise(changement);
    } else if (relance == Relance::apresRefus) {
        // The service refused our newer profile yet holds nothing newer: no push back, or
        // the two would call each other without end.
        afficher(kSynchroImpossible);
    } else if (r.issue == Reconciliation::Issue::localPlusRecent) {
        pousser(vivant_.garder([this](Envoi envoi) {
            switch (envoi) {
            case Envoi::refuse:
                break;  // the pull it set off has the last word
            case Envoi::sansJeton:
                afficher(kSynchroConnexion);
                break;
            case Envoi::echec:
                afficher(kSynchroImpossible);
                break;
            case Envoi::envoye:
            case Envoi::rien:
                afficherSynchronise();
                break;
            }
        }));
    } else {
        afficherSynchronise();
    }
}

void Synchronisation::envoyerProfil() {
    pousser([this](Envoi envoi) {
        // A push of our own that failed stays quiet: the next pull tells the user.
        if (envoi == Envoi::envoye) {
            afficherSynchronise();
        } else if (envoi == Envoi::echec) {
            // The status line keeps its text; observers are only told that the push ended.
            change.emit(Changement{});
        }
    });
}

// Calls puis once per push: at once with rien when there is nothing to do, else when the account
// answers, unless arreter() comes first.
void Synchronisation::pousser(std::function<void(Envoi)> puis) {
    if (!reglages_.b("Synchro") || !disponible()) return puis(Envoi::rien);
    compte_->jeton(vivant_.garder([this, puis](std::optional<std::string> jeton) {
        if (!jeton) return puis(Envoi::sansJeton);
        // The body is made once the token is there, so it carries the settings of that moment, not
        // those of the request.
        compte_->appeler("PUT", kCheminProfil, *jeton, corpsEnvoi(reglages_),
                         vivant_.garder([this, puis](ReponseCompte reponse) {
                             if (reponse.statut == 409) {
                                 // The caller hears of the refusal before the pull starts, so the
                                 // pull's own line comes last.
                                 puis(Envoi::refuse);
                                 tirer(Relance::apresRefus);
                                 return;
                             }
                             puis(reponse.statut == 200 ? Envoi::envoye : Envoi::echec);
                         }));
    }));
}

}  // namespace sorvenia
