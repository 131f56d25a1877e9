// The profile kept in step with the account: pulls, pushes and the status line.

#include <chrono>

#include "account/service.hpp"
#include "interfaces/compte.hpp"
#include "settings/da.hpp"
#include "settings/reglages.hpp"
#include "window/fenetre.hpp"
#include "window/logique/synchro.hpp"

namespace sorvenia {

namespace {
constexpr std::chrono::seconds kPremiereSynchro{3};
// A change at 10 s sets the deadline to 14 s, and another at 12 s moves it to 16 s: one push
// leaves, at the first `entretienSynchro` past 16 s.
constexpr std::chrono::seconds kDelaiEnvoi{4};
constexpr std::chrono::seconds kIntervalle{600};
}  // namespace

// The fingerprint is taken first, so that the settings as loaded do not count as a change in
// `profilChange`.
void Fenetre::demarrerSynchro() {
    derniereEmpreinte_ = empreinteProfil(services_.reglages);
    premiereSynchro_ = services_.horloge.apres(kPremiereSynchro, [this] { synchroniser(); });
}

void Fenetre::entretienSynchro() {
    const auto maintenant = services_.horloge.maintenant();
    if (synchroAEnvoyer_ && maintenant > *synchroAEnvoyer_) {
        // Cleared before sending, so one deadline gives one push. If that push fails, a later pull
        // that finds the local profile newer pushes again.
        synchroAEnvoyer_.reset();
        envoyerProfil();
    }
    if (maintenant - synchroVue_ > kIntervalle) synchroniser();
}

void Fenetre::profilChange() {
    auto& reglages = services_.reglages;
    std::string empreinte = empreinteProfil(reglages);
    // Settings outside the fingerprint stop here, with no new date and no push. A real change is
    // dated and saved even while `Synchro` is off; only the push depends on it.
    if (empreinte == derniereEmpreinte_) return;
    derniereEmpreinte_ = std::move(empreinte);
    const auto maintenant = services_.horloge.maintenant();
    reglages.poser("SynchroDate", millisecondes(maintenant));
    reglages.enregistrer();
    // Each further change moves the deadline: a burst goes out once.
    if (reglages.b("Synchro")) synchroAEnvoyer_ = maintenant + kDelaiEnvoi;
}

bool Fenetre::synchroDisponible() const { return services_.compte && Service::disponible(); }

void Fenetre::afficherSynchro(std::string ligne) {
    synchroEtat_ = std::move(ligne);
    envoyerEtatAuxPagesInternes();
}

void Fenetre::synchroniser() { tirer(Relance::non); }

void Fenetre::tirer(Relance relance) {
    // Noted before any early return, so a pull that is switched off, unavailable or failing is
    // tried again after `kIntervalle`, not at each tick.
    synchroVue_ = services_.horloge.maintenant();
    if (!services_.reglages.b("Synchro")) return;
    if (!synchroDisponible()) {
        afficherSynchro(kSynchroIndisponible);
        return;
    }
    // A slow account would otherwise see a pull stacked on every tick.
    if (tirageEnCours_) return;
    tirageEnCours_ = true;
    std::weak_ptr<bool> vivante = vivante_;
    services_.compte->jeton([this, vivante, relance](std::optional<std::string> jeton) {
        // The token may arrive after the window is gone: `vivante` has to be checked before
        // `fermee_`, which is a member.
        if (!vivante.lock() || fermee_) return;
        if (!jeton) {
            tirageEnCours_ = false;
            afficherSynchro(kSynchroConnexion);
            return;
        }
        services_.compte->appeler("GET", kCheminProfil, *jeton, std::nullopt,
                                  [this, vivante, relance](ReponseCompte reponse) {
                                      if (!vivante.lock() || fermee_) return;
                                      // Released before the answer is handled: `recevoirProfil`
                                      // may push, and a 409 to that push starts another pull,
                                      // which a flag still set would drop.
                                      tirageEnCours_ = false;
                                      recevoirProfil(reponse, relance);
                                  });
    });
}

void Fenetre::recevoirProfil(const ReponseCompte& reponse, Relance relance) {
    // Only a 200 carrying a JSON object reaches `reconcilier`; anything else leaves the settings
    // untouched and shows the failure.
    if (reponse.statut != 200 || !reponse.reponse || !reponse.reponse->is_object()) {
        afficherSynchro(kSynchroImpossible);
        return;
    }
    auto& reglages = services_.reglages;
    const Reconciliation r = reconcilier(reglages, *reponse.reponse);
    if (r.applique) {
        if (r.accent) {
            // The new accent has to be in DA before scripts and windows are refreshed from it.
            DA::accent(*reglages.s("Accent"));
            if (services_.pages.majScripts) services_.pages.majScripts();
            for (auto* f : liste_.toutes()) f->toutRedessiner();
        }
        reglages.enregistrer();
        // The pulled profile is nobody's change: no window stamps and pushes it back.
        const std::string empreinte = empreinteProfil(reglages);
        // Each window compares with its own fingerprint, so all of them need the new one, not just
        // the window that pulled.
        for (auto* f : liste_.toutes()) f->derniereEmpreinte_ = empreinte;
    }
    const auto synchronise = [this] {
        synchroEtat_ = ligneSynchronise(services_.horloge.maintenant());
        envoyerEtatPartout();  // settings may have changed for every window
    };
    // Tested ahead of the refusal: after a 409, a newer remote profile is the normal way out, and
    // it ends as synchronised.
    if (r.issue == Reconciliation::Issue::distantPlusRecent) {
        synchronise();
    } else if (relance == Relance::apresRefus) {
        // The service refused our newer profile yet holds nothing newer: no push back, or
        // the two would call each other without end.
        afficherSynchro(kSynchroImpossible);
    } else if (r.issue == Reconciliation::Issue::localPlusRecent) {
        std::weak_ptr<bool> vivante = vivante_;
        pousser([this, vivante, synchronise](bool refuse) {
            // After a refusal the pull it set off has the last word.
            if (vivante.lock() && !fermee_ && !refuse) synchronise();
        });
    } else {
        synchronise();
    }
}

void Fenetre::envoyerProfil() { pousser({}); }

// `puis` receives true for a 409 and false for the other endings; if the window closes meanwhile,
// it is not called at all.
void Fenetre::pousser(std::function<void(bool refuse)> puis) {
    auto fin = [puis](bool refuse) {
        if (puis) puis(refuse);
    };
    if (!services_.reglages.b("Synchro") || !synchroDisponible()) return fin(false);
    std::weak_ptr<bool> vivante = vivante_;
    services_.compte->jeton([this, vivante, fin](std::optional<std::string> jeton) {
        if (!vivante.lock() || fermee_) return;
        if (!jeton) return fin(false);  // silent: the next pull tells the user
        // The body is built once the token is there, so settings changed during that wait are part
        // of it.
        services_.compte->appeler(
            "PUT", kCheminProfil, *jeton, corpsEnvoi(services_.reglages), [this, vivante, fin](ReponseCompte reponse) {
                if (!vivante.lock() || fermee_) return;
                // A 409 means the service refused this profile. `puis` is told first, then the
                // pull settles which side is newer; `apresRefus` keeps that pull from pushing
                // again.
                if (reponse.statut == 409) {
                    fin(true);
                    tirer(Relance::apresRefus);
                    return;
                }
                // Any other status keeps the previous line, though the pages still receive the
                // current state.
                if (reponse.statut == 200) synchroEtat_ = ligneSynchronise(services_.horloge.maintenant());
                envoyerEtatAuxPagesInternes();
                fin(false);
            });
    });
}

}  // namespace sorvenia
