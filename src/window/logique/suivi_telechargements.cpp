#include "window/logique/suivi_telechargements.hpp"

#include <filesystem>
#include <utility>

#include "engine/logique/telechargements.hpp"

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
    void reserver(std::filesystem::path chemin) { chemin_ = std::move(chemin); }
    void terminer() {
        if (std::exchange(termine_, true)) return;
        if (!chemin_.empty()) libererTelechargement(chemin_);
        if (auto o = onglet_.lock()) --o->telechargements;
    }

private:
    std::weak_ptr<Onglet> onglet_;
    std::filesystem::path chemin_;
    bool termine_ = false;
};

}  // namespace

struct SuiviTelechargements::Parcours {
    Parcours(SuiviTelechargements& s, const std::weak_ptr<Onglet>& o)
        : suivi(&s), temoin(s.vivant_.temoin()), onglet(o), compte(o) {}
    // The follower, while it lives.
    SuiviTelechargements* present() const { return temoin ? suivi : nullptr; }

    SuiviTelechargements* suivi;
    Vivant::Temoin temoin;
    std::weak_ptr<Onglet> onglet;
    TelechargementEnCours compte;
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
    t.destination = [parcours, geste = t.geste](const std::string& nom, Telechargement::Reponse repondre) {
        nommer(parcours, geste, nom, std::move(repondre));
    };
    t.fini.connect([parcours] { finir(parcours); });
    t.echoue.connect([parcours] { parcours->compte.terminer(); });
}

void SuiviTelechargements::nommer(const std::shared_ptr<Parcours>& parcours, std::optional<std::uint64_t> geste,
                                  const std::string& nom, Telechargement::Reponse repondre) {
    auto* suivi = parcours->present();
    auto o = parcours->onglet.lock();
    if (!suivi || !o) return commencer(parcours, nom, repondre, false);  // nobody left to ask: refused quietly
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
    if (accorde && suivi && suivi->services_.destination) chemin = suivi->services_.destination(nom);
    if (!chemin) {
        parcours->compte.terminer();  // refused: it will not run
        repondre(std::nullopt);
        return;
    }
    parcours->compte.reserver(*chemin);
    auto o = parcours->onglet.lock();
    if (o && o->consentement.enAttente()) suivi->demander(o);
    else suivi->notice_.emit("Téléchargement : " + chemin->filename().string());
    repondre(chemin->string());
}

void SuiviTelechargements::finir(const std::shared_ptr<Parcours>& parcours) {
    parcours->compte.terminer();
    auto* suivi = parcours->present();
    if (!suivi) return;
    // The question stays on screen over news of the others.
    auto o = parcours->onglet.lock();
    if (o && o->consentement.enAttente()) suivi->demander(o);
    else suivi->notice_.emit("Téléchargement terminé, dans Téléchargements.");
}

void SuiviTelechargements::demander(const std::shared_ptr<Onglet>& onglet) {
    std::weak_ptr<Onglet> faible = onglet;
    noticeAction_.emit("Cette page veut télécharger d'autres fichiers.", "Autoriser", [faible] {
        if (auto o = faible.lock()) o->consentement.accorder();
    });
}

}  // namespace sorvenia
