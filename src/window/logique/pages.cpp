// The tab logic's side of the pages: making a tab's web view and following its events.

#include <chrono>
#include <filesystem>
#include <utility>

#include "engine/logique/telechargements.hpp"
#include "interfaces/vue_web.hpp"
#include "window/logique/onglets.hpp"
#include "window/logique/popups.hpp"

namespace sorvenia {

namespace {
constexpr std::chrono::milliseconds kDelaiVisite{1500};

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

void Onglets::creer(Onglet& onglet, VueWeb* apparentee) {
    auto partagee = partage(onglet);
    if (!partagee) return;
    auto vue = services_.fabrique.creer(apparentee);
    if (!vue) return;
    onglet.vue = std::move(vue);
    onglet.garde = std::make_unique<GardeChargement>(*onglet.vue, services_.horloge);
    vueCreee.emit(*onglet.vue);
    observer(partagee);
}

void Onglets::observer(const std::shared_ptr<Onglet>& onglet) {
    VueWeb& vue = *onglet->vue;
    std::weak_ptr<Onglet> faible = onglet;
    auto& obs = onglet->observations;
    // The connections live on the view, which this object owns: `this` outlives them. The
    // tab is held weakly all the same, as the view may briefly outlive its tab.
    obs.push_back(vue.titreChange.connect([this, faible] {
        auto o = faible.lock();
        if (!o || !o->vue) return;
        if (auto t = o->vue->titre(); !t.empty()) o->titre = std::move(t);
        change.emit(o.get());
    }));
    obs.push_back(vue.adresseChange.connect([this, faible] {
        auto o = faible.lock();
        if (!o || !o->vue) return;
        if (auto a = o->vue->adresse()) o->url = std::move(*a);
        change.emit(o.get());
    }));
    obs.push_back(vue.chargementChange.connect([this, faible] {
        auto o = faible.lock();
        if (!o || !o->vue) return;
        o->charge = o->vue->enChargement();
        change.emit(o.get());
    }));
    obs.push_back(vue.reculChange.connect([this, faible] {
        if (auto o = faible.lock()) change.emit(o.get());
    }));

    obs.push_back(vue.chargementReussi.connect([this, faible] {
        if (auto o = faible.lock()) enregistrerVisite(o);
    }));
    obs.push_back(vue.fermeture.connect([this, faible] {
        if (auto o = faible.lock()) fermer(*o);
    }));
    vue.nouvelleFenetre = [this, faible, filtre = FiltrePopups{}](const DemandeFenetre& demande) mutable -> VueWeb* {
        auto o = faible.lock();
        if (!o || !o->vue) return nullptr;
        if (!filtre.accepter(demande)) return nullptr;
        std::optional<std::size_t> position;
        if (const auto i = index(*o)) position = *i + 1;
        return ouvrir(std::nullopt, position, o->vue.get()).vue.get();
    };

    // Another page: its downloads answer to their own page's consent.
    obs.push_back(vue.chargementEngage.connect([faible] {
        if (auto o = faible.lock()) o->consentement.nouvellePage();
    }));

    std::weak_ptr<Onglets*> soi = soi_;
    obs.push_back(vue.telechargement.connect([soi, faible](Telechargement& t) {
        // The download may outlive the view, the tab and the window: hold them weakly.
        auto enCours = std::make_shared<TelechargementEnCours>(faible);
        t.destination = [soi, faible, enCours, geste = t.geste](const std::string& nom,
                                                                Telechargement::Reponse repondre) {
            auto commencer = [soi, faible, enCours, nom, repondre](bool accorde) {
                auto s = soi.lock();
                std::optional<std::filesystem::path> chemin;
                if (accorde && s && *s && (*s)->services_.destination) chemin = (*s)->services_.destination(nom);
                if (!chemin) {
                    enCours->terminer();  // refused: it will not run
                    repondre(std::nullopt);
                    return;
                }
                enCours->reserver(*chemin);
                auto o = faible.lock();
                if (o && o->consentement.enAttente()) (*s)->demanderTelechargements(o);
                else (*s)->notice.emit("Téléchargement : " + chemin->filename().string());
                repondre(chemin->string());
            };
            auto s = soi.lock();
            auto o = faible.lock();
            if (!s || !*s || !o) return commencer(false);  // nobody left to ask: refused quietly
            const auto r = o->consentement.demander(geste, (*s)->services_.horloge.maintenant(), commencer);
            if (r.maintenant) return commencer(true);
            if (r.demander) (*s)->demanderTelechargements(o);
        };
        t.fini.connect([soi, faible, enCours] {
            enCours->terminer();
            if (auto s = soi.lock(); s && *s) {
                // The question stays on screen over news of the others.
                auto o = faible.lock();
                if (o && o->consentement.enAttente()) (*s)->demanderTelechargements(o);
                else (*s)->notice.emit("Téléchargement terminé, dans Téléchargements.");
            }
        });
        t.echoue.connect([enCours] { enCours->terminer(); });
    }));
}

void Onglets::demanderTelechargements(const std::shared_ptr<Onglet>& onglet) {
    std::weak_ptr<Onglet> faible = onglet;
    noticeAction.emit("Cette page veut télécharger d'autres fichiers.", "Autoriser", [faible] {
        if (auto o = faible.lock()) o->consentement.accorder();
    });
}

void Onglets::enregistrerVisite(const std::shared_ptr<Onglet>& onglet) {
    if (!onglet->vue) return;
    const auto adresse = onglet->vue->adresse();
    if (!adresse || estInterne(*adresse)) return;
    auto& visites = onglet->visites;
    std::erase_if(visites, [](const VisiteEnAttente& v) { return *v.faite; });
    VueWeb* vue = onglet->vue.get();
    std::weak_ptr<Onglet> faible = onglet;
    VisiteEnAttente visite;
    // Cancelled with the view (the tab drops its pending records when it drops its view).
    visite.minuterie = services_.horloge.apres(kDelaiVisite, [this, faible, vue, a = *adresse,
                                                              faite = visite.faite] {
        *faite = true;
        auto o = faible.lock();
        if (!o || o->vue.get() != vue) return;
        if (vue->adresse() != a) return;  // redirected or left meanwhile
        if (services_.visite) services_.visite(a, vue->titre());
    });
    visites.push_back(std::move(visite));
}

}  // namespace sorvenia
