// The tab logic's side of the pages: making a tab's web view and following its events.

#include <chrono>
#include <utility>
#include <vector>

#include "interfaces/vue_web.hpp"
#include "window/logique/onglets.hpp"
#include "window/logique/partage_processus.hpp"
#include "window/logique/popups.hpp"

namespace sorvenia {

namespace {
// A page has to keep its address this long after loading to enter the history, so a quick redirect
// leaves no record.
constexpr std::chrono::milliseconds kDelaiVisite{1500};
}  // namespace

void Onglets::creer(Onglet& onglet, VueWeb* apparentee) {
    auto partagee = partage(onglet);
    if (!partagee) return;
    if (!apparentee) apparentee = processusAPartager(onglet);
    auto vue = services_.fabrique.creer(apparentee);
    if (!vue) return;
    onglet.vue = std::move(vue);
    onglet.garde = std::make_unique<GardeChargement>(*onglet.vue, services_.horloge);
    vueCreee.emit(*onglet.vue);
    observer(partagee);
}

VueWeb* Onglets::processusAPartager(const Onglet& onglet) const {
    if (!services_.partage || onglet.url.empty() || estInterne(onglet.url)) return nullptr;
    if (!services_.partage->partager()) return nullptr;
    std::vector<OngletCandidat> candidats;
    std::vector<VueWeb*> vues;
    for (const auto& o : onglets_) {
        if (o.get() == &onglet || !o->vue) continue;
        candidats.push_back({o->url, o->vue->processus()});
        vues.push_back(o->vue.get());
    }
    const auto i = choisirApparentee(onglet.url, candidats, services_.partage->plafond());
    return i ? vues[*i] : nullptr;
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
        signaler(*o, ModificationOnglets::Aspect::titre);
    }));
    obs.push_back(vue.adresseChange.connect([this, faible] {
        auto o = faible.lock();
        if (!o || !o->vue) return;
        if (auto a = o->vue->adresse()) o->url = std::move(*a);
        signaler(*o, ModificationOnglets::Aspect::adresse);
    }));
    obs.push_back(vue.chargementChange.connect([this, faible] {
        auto o = faible.lock();
        if (!o || !o->vue) return;
        o->charge = o->vue->enChargement();
        // The title a page loses as the next one commits is kept while it loads; one that ends
        // without a title goes by its address, not by the page before it.
        if (!o->charge && o->vue->titre().empty()) {
            if (auto a = o->vue->adresse(); a && !a->empty() && o->titre != *a) {
                o->titre = *a;
                signaler(*o, ModificationOnglets::Aspect::titre);
            }
        }
        signaler(*o, ModificationOnglets::Aspect::chargement);
    }));
    obs.push_back(vue.iconeChange.connect([this, faible] {
        auto o = faible.lock();
        if (!o || !o->vue) return;
        o->icone = o->vue->icone();
        signaler(*o, ModificationOnglets::Aspect::icone);
    }));
    obs.push_back(vue.securiteChange.connect([this, faible] {
        if (auto o = faible.lock()) signaler(*o, ModificationOnglets::Aspect::adresse);
    }));
    obs.push_back(vue.reculChange.connect([this, faible] {
        if (auto o = faible.lock()) signaler(*o, ModificationOnglets::Aspect::historique);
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

    suivreLiens(onglet);
    telechargements_.suivre(onglet, vue);
    suivreImpressions(onglet);
    zoom_.suivre(onglet, vue);
}

void Onglets::enregistrerVisite(const std::shared_ptr<Onglet>& onglet) {
    if (!onglet->vue) return;
    const auto adresse = onglet->vue->adresse();
    if (!adresse || estInterne(*adresse)) return;
    auto& visites = onglet->visites;
    // Finished records are removed here, at the next visit, because erasing one inside its own
    // callback would destroy the timer that is running it. The flag is shared between record and
    // callback.
    std::erase_if(visites, [](const VisiteEnAttente& v) { return *v.faite; });
    // This raw pointer is compared with the tab's current view before it is used, so a visit begun
    // in a replaced view is not recorded.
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
        // The title is read after the delay, so one set late by the page still counts.
        if (services_.visite) services_.visite(a, vue->titre());
    });
    visites.push_back(std::move(visite));
}

}  // namespace sorvenia
