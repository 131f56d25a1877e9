#include "window/logique/suivi_telechargements.hpp"

#include <filesystem>
#include <utility>

#include "engine/logique/telechargements.hpp"
#include "window/logique/liste_telechargements.hpp"

namespace sorvenia {

namespace {

// Counts a download on its tab, which stays loaded, until the download ends, fails, is
// refused, or the engine lets go of it unannounced.
class TelechargementEnCours {
public:
    explicit TelechargementEnCours(std::weak_ptr<Onglet> onglet) : onglet_(std::move(onglet)) {
        if (auto o = onglet_.lock()) ++o->telechargements;
    }
    ~TelechargementEnCours() { terminer(); }
    TelechargementEnCours(const TelechargementEnCours&) = delete;
    TelechargementEnCours& operator=(const TelechargementEnCours&) = delete;
    // Its name stays taken until it ends: a second download of the same name must not pick it.
    void reserver(std::function<void()> liberer) { liberer_ = std::move(liberer); }
    void terminer() {
        if (std::exchange(termine_, true)) return;
        if (liberer_) std::exchange(liberer_, {})();
        if (auto o = onglet_.lock()) --o->telechargements;
    }

private:
    std::weak_ptr<Onglet> onglet_;
    std::function<void()> liberer_;
    bool termine_ = false;
};

}  // namespace

struct SuiviTelechargements::Parcours {
    Parcours(SuiviTelechargements& s, const std::weak_ptr<Onglet>& o)
        : suivi(&s), temoin(s.vivant_.temoin()), onglet(o), compte(o), liste(s.services_.telechargements),
          temoinListe(liste ? std::optional(liste->temoin()) : std::nullopt) {}
    // The follower, while it lives.
    SuiviTelechargements* present() const { return temoin ? suivi : nullptr; }
    // The application's list, while it lives: it outlives the window.
    ListeTelechargements* listePresente() const { return temoinListe && *temoinListe ? liste : nullptr; }

    SuiviTelechargements* suivi;
    Vivant::Temoin temoin;
    std::weak_ptr<Onglet> onglet;
    TelechargementEnCours compte;
    ListeTelechargements* liste;
    std::optional<Vivant::Temoin> temoinListe;
    std::string adresse;
    bool parLeNavigateur = false;
    std::function<void()> arret;  // cancels it in the engine while it is there
    std::uint64_t id = 0;         // in the list, once it runs
    std::filesystem::path chemin;
    // Shows a file, and downloads again from the tab it came from (the bubble's actions).
    std::function<void(const std::filesystem::path&)> afficher;
};

void SuiviTelechargements::suivre(const std::shared_ptr<Onglet>& onglet, VueWeb& vue) {
    std::weak_ptr<Onglet> faible = onglet;
    auto& obs = onglet->observations;
    // Another page: its downloads answer to their own page's consent.
    obs.push_back(vue.chargementEngage.connect([faible] {
        if (auto o = faible.lock()) o->consentement.nouvellePage();
    }));
    // On the view, which goes before this object.
    obs.push_back(vue.telechargement.connect([this, faible](Telechargement& t) { prendre(faible, t); }));
}

void SuiviTelechargements::prendre(const std::weak_ptr<Onglet>& onglet, Telechargement& t) {
    auto parcours = std::make_shared<Parcours>(*this, onglet);
    parcours->adresse = t.adresse;
    parcours->parLeNavigateur = t.parLeNavigateur;
    parcours->afficher = services_.afficherFichier;
    parcours->arret = t.vivant.garder([&t] { t.annuler(); });
    t.destination = [parcours, geste = t.geste](const std::string& nom, Telechargement::Reponse repondre) {
        nommer(parcours, geste, nom, std::move(repondre));
    };
    // On the download's own signals: it is there whenever they fire.
    t.progression.connect([parcours, &t] {
        if (auto* liste = parcours->listePresente(); liste && parcours->id) {
            liste->progresser(parcours->id, t.recus(), t.total().value_or(0));
        }
    });
    t.fini.connect([parcours] { finir(parcours); });
    t.echoue.connect([parcours, &t] { echouer(parcours, t.echec); });
}

void SuiviTelechargements::nommer(const std::shared_ptr<Parcours>& parcours, std::optional<std::uint64_t> geste,
                                  const std::string& nom, Telechargement::Reponse repondre) {
    auto* suivi = parcours->present();
    auto o = parcours->onglet.lock();
    if (!suivi || !o) return commencer(parcours, nom, repondre, false);  // nobody left to ask: refused quietly
    // The user's own click on the browser's button asked for it.
    if (parcours->parLeNavigateur) return commencer(parcours, nom, repondre, true);
    const auto r = o->consentement.demander(geste, suivi->services_.horloge.maintenant(),
                                            [parcours, nom, repondre](bool accorde) {
                                                commencer(parcours, nom, repondre, accorde);
                                            });
    if (r.maintenant) return commencer(parcours, nom, repondre, true);
    if (r.demander) suivi->demander(o);
}

void SuiviTelechargements::commencer(const std::shared_ptr<Parcours>& parcours, const std::string& nom,
                                     const Telechargement::Reponse& repondre, bool accorde) {
    auto* suivi = parcours->present();
    std::optional<std::filesystem::path> chemin;
    auto* liste = parcours->listePresente();
    if (accorde && suivi) {
        if (suivi->services_.destination) chemin = suivi->services_.destination(nom);
        else if (liste) chemin = liste->reserver(nom);
    }
    if (!chemin) {
        parcours->compte.terminer();  // refused: it will not run
        repondre(std::nullopt);
        return;
    }
    parcours->chemin = *chemin;
    if (liste) {
        parcours->compte.reserver(liste->liberation(*chemin));
        parcours->id = liste->ajouter(parcours->adresse, *chemin, cheminPartiel(*chemin), parcours->arret);
    }
    auto o = parcours->onglet.lock();
    if (o && o->consentement.enAttente()) suivi->demander(o);
    else suivi->notice_.emit("Téléchargement : " + chemin->filename().string());
    repondre(chemin->string());
}

void SuiviTelechargements::finir(const std::shared_ptr<Parcours>& parcours) {
    parcours->compte.terminer();
    if (auto* liste = parcours->listePresente(); liste && parcours->id) liste->finir(parcours->id);
    auto* suivi = parcours->present();
    if (!suivi) return;
    // The question stays on screen over news of the others.
    auto o = parcours->onglet.lock();
    if (o && o->consentement.enAttente()) return suivi->demander(o);
    const std::string texte = "Téléchargement terminé, dans Téléchargements.";
    if (!parcours->afficher || parcours->chemin.empty()) return suivi->notice_.emit(texte);
    suivi->noticeAction_.emit(texte, "Afficher", [afficher = parcours->afficher, chemin = parcours->chemin] {
        afficher(chemin);
    });
}

void SuiviTelechargements::echouer(const std::shared_ptr<Parcours>& parcours, Telechargement::Echec echec) {
    parcours->compte.terminer();
    const bool annule = echec == Telechargement::Echec::annule;
    auto* liste = parcours->listePresente();
    const bool lance = liste && parcours->id && liste->entree(parcours->id) &&
                       liste->entree(parcours->id)->etat == EtatTelechargement::enCours;
    if (liste && parcours->id) {
        const RaisonEchec raison = annule                                      ? RaisonEchec::aucune
                                   : echec == Telechargement::Echec::reseau  ? RaisonEchec::reseau
                                   : echec == Telechargement::Echec::fichier ? RaisonEchec::fichier
                                                                             : RaisonEchec::autre;
        liste->echouer(parcours->id, raison);
    }
    // Refused before it ran, or cancelled: nothing to tell.
    auto* suivi = parcours->present();
    if (!suivi || annule || !lance) return;
    auto o = parcours->onglet.lock();
    if (o && o->consentement.enAttente()) return suivi->demander(o);
    std::weak_ptr<Onglet> faible = parcours->onglet;
    const auto temoin = parcours->temoinListe;
    suivi->noticeAction_.emit("Échec du téléchargement de " + parcours->chemin.filename().string() + ".", "Réessayer",
                              [faible, temoin, liste, id = parcours->id] {
                                  auto o = faible.lock();
                                  if (!temoin || !*temoin || !o || !o->vue) return;
                                  if (auto adresse = liste->reessayer(id)) o->vue->lancerTelechargement(*adresse);
                              });
}

void SuiviTelechargements::demander(const std::shared_ptr<Onglet>& onglet) {
    std::weak_ptr<Onglet> faible = onglet;
    noticeAction_.emit("Cette page veut télécharger d'autres fichiers.", "Autoriser", [faible] {
        if (auto o = faible.lock()) o->consentement.accorder();
    });
}

}  // namespace sorvenia
