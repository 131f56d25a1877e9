#pragma once
// The whole application without its engine: a registered application object and its
// delegate, fake web views, a fake clock and the fake list of running applications, on a
// profile in a temporary application folder. The main loop is turned by hand.

#include <chrono>
#include <functional>

#include <gtkmm/application.h>

#include "app/delegue.hpp"
#include "app/profil.hpp"
#include "interfaces/applications.hpp"
#include "platform/navigateur_defaut.hpp"
#include "settings/reglages.hpp"
#include "support/attente.hpp"
#include "support/compte_factice.hpp"
#include "support/dossier_temp.hpp"
#include "support/horloge_factice.hpp"
#include "support/vue_factice.hpp"
#include "window/fenetre.hpp"
#include "window/logique/liste_telechargements.hpp"

namespace sorvenia::test {

class ListeApplications : public Applications {
public:
    std::vector<std::string> noms;
    void parcourir(const std::function<bool(const std::string&)>& suite) const override {
        for (const auto& n : noms) {
            if (!suite(n)) return;
        }
    }
};

class BancApplication : public AvecDossierTemp {
public:
    // By default a private application that never meets another instance.
    explicit BancApplication(const std::string& id = identifiant(),
                             Gio::Application::Flags drapeaux = Gio::Application::Flags::NON_UNIQUE)
        : application(Gtk::Application::create(id, drapeaux)),
          delegue(application, Delegue::Lancement{
                                   [this](Fenetres&) -> FabriqueVues& {
                                       ++moteursCrees;
                                       return fabrique;
                                   },
                                   profil.reglages(), profil.historique(), profil.chemins().fichiers,
                                   horloge, applications,
                                   [this](const std::string& u, const std::string&) {
                                       visites.push_back(u);
                                   },
                                   // Fake downloads write nothing: a name in the profile's folder.
                                   [this](const std::string& nom) { return std::optional(dossier() / nom); },
                                   [this] { ++verificationsMiseAJour; },
                                   ActionsPages{
                                       [this] { ++majsScripts; },
                                       [this] { ++majsBloqueur; },
                                       [this] { ++majsApparence; },
                                       [this](bool cookies, bool caches, std::chrono::microseconds periode,
                                              std::function<void()> fin) {
                                           effacements.push_back({cookies, caches, periode, std::move(fin)});
                                       },
                                       [this](std::function<void(const std::string&)> fin) {
                                           recherchesMiseAJour.push_back(std::move(fin));
                                       },
                                       [] { return EtatMiseAJour{"9.9", true, std::nullopt}; },
                                       devenirNavigateurParDefaut,
                                       [this](const std::string& hote, std::function<void()> fin) {
                                           sitesEffaces.push_back(hote);
                                           fin();
                                       },
                                   },
                                   &compte, &relais, {}, {}, &profil.zoom(), &profil.permissions(),
                                   &telechargements, [this] { ++premieresPages; }}) {}

    ~BancApplication() override {
        delegue.quitter();
        fenetres().viderCorbeille();
        laisser();
    }

    // Start-up as the application object runs it: start-up signal, then the first window.
    void lancer() {
        application->register_application();
        delegue.terminerLancement();
        laisser();
    }
    // After start-up, a window of its own on `adresses` in place of the first one, laid out.
    Fenetre& seuleFenetre(const std::vector<std::string>& adresses) {
        lancer();
        fenetres().detruireToutes();
        auto& f = delegue.nouvelleFenetre(adresses);
        attendre([&] { return f.get_child()->get_width() > 0 && f.champ().get_width() > 0; });
        return f;
    }

    // One per case: an application object outlives its case on the session bus.
    static std::string identifiant() {
        static int n = 0;
        return "fr.sorvenia.Essais" + std::to_string(++n);
    }

    // Turns the main loop until `fait` (worker threads come back through it), then lets
    // what followed run.
    static bool attendre(const std::function<bool()>& fait,
                         std::chrono::milliseconds delai = std::chrono::seconds(20)) {
        const bool ok = test::attendre(fait, delai);
        if (ok) laisser();
        return ok;
    }

    static void laisser() {
        for (int i = 0; i < 50 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
    }

    Reglages& reglages() { return profil.reglages(); }
    Fenetres& fenetres() { return delegue.fenetres(); }
    static VueFactice& vue(Onglet& o) { return dynamic_cast<VueFactice&>(*o.vue); }
    static Onglet& onglet(Fenetre& f, std::size_t i) { return *f.onglets().onglets().at(i); }
    static bool champAuClavier(Fenetre& f) {
        auto* focus = f.get_focus();
        return focus && (focus == &f.champ() || focus->is_ancestor(f.champ()));
    }
    static std::vector<std::string> urls(Fenetre& f) {
        std::vector<std::string> u;
        for (const auto& o : f.onglets().onglets()) u.push_back(o->url);
        return u;
    }

    // What dates the history's visits; empty: the system clock.
    std::function<std::int64_t()> heureHistorique;
    Profil profil{chemins(), [this] {
                      if (heureHistorique) return heureHistorique();
                      return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                           std::chrono::system_clock::now().time_since_epoch())
                                                           .count());
                  }};
    FabriqueFactice fabrique;
    HorlogeFactice horloge;
    ListeTelechargements telechargements{horloge, profil.chemins().dossier / "telechargements.json"};
    ListeApplications applications;
    std::vector<std::string> visites;
    int moteursCrees = 0;
    int verificationsMiseAJour = 0;
    int premieresPages = 0;  // the first window's first page loaded: told once
    // What the internal pages' commands asked of the engine and the update code; the web
    // data removals and update checks wait here until the test completes them.
    int majsScripts = 0, majsBloqueur = 0, majsApparence = 0;
    struct Effacement {
        bool cookies, caches;
        std::chrono::microseconds periode;
        std::function<void()> fin;
    };
    std::vector<Effacement> effacements;
    std::vector<std::string> sitesEffaces;  // the site panel's removals
    std::vector<std::function<void(const std::string&)>> recherchesMiseAJour;
    CompteFactice compte;
    RelaisFactice relais;
    Glib::RefPtr<Gtk::Application> application;
    Delegue delegue;
};

}  // namespace sorvenia::test
