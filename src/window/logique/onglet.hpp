#pragma once
// One tab: at most one web view, and the address and title that survive it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/connection.h>

#include "interfaces/horloge.hpp"
#include "interfaces/vue_web.hpp"
#include "window/logique/consentement_telechargements.hpp"
#include "window/logique/garde_chargement.hpp"

namespace sorvenia {

// A finished load waiting to be recorded in the history.
struct VisiteEnAttente {
    std::unique_ptr<Minuterie> minuterie;
    std::shared_ptr<bool> faite = std::make_shared<bool>(false);
};

struct Onglet {
    std::unique_ptr<VueWeb> vue;  // none while unloaded or not yet shown
    // Gives up `vue`'s loads that get no answer; declared after it so that it goes first.
    std::unique_ptr<GardeChargement> garde;
    std::string url;              // absolute; follows the page, survives unloading
    std::string titre = "Nouvel onglet";
    IconeSite icone;        // as the view last gave it; survives unloading
    bool charge = false;    // the page is loading
    bool decharge = false;  // no view; loads `url` when shown
    // When last hidden; the far future while shown or never hidden.
    Horloge::Instant cacheDepuis = Horloge::Instant::max();
    // Everything connected to `vue`; cut when the view is dropped.
    std::vector<sigc::connection> observations;
    // Pending history records of finished loads, cancelled with the view.
    std::vector<VisiteEnAttente> visites;
    int telechargements = 0;  // downloads started here and still running
    // Downloads the page started on its own, waiting for the user's consent.
    ConsentementTelechargements consentement;
    // Set while the page is asked about typed text before unloading; dropped with the view,
    // which makes a late answer void.
    std::shared_ptr<void> question;
    // A reopened tab's back/forward state, handed to its next view instead of loading `url`.
    std::optional<std::string> etat;

    Onglet() = default;
    Onglet(const Onglet&) = delete;
    Onglet& operator=(const Onglet&) = delete;
};

}  // namespace sorvenia
