#pragma once
// Fixture for tests that drive the real engine: a throwaway profile (XDG folders, the
// application folder, a copy of the shipped pages the test may change with a short host
// list, its own settings and history files), a loopback server, top-level windows for views,
// and waiting helpers that each carry their own time-out so that a hung engine fails the test
// instead of hanging it. When it ends, every web view, context, session and window made during the
// test must have been finalised: what is still alive then fails the test.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interfaces/vue_web.hpp"
#include "history/historique.hpp"
#include "settings/chemins.hpp"
#include "settings/reglages.hpp"
#include "support/attente.hpp"
#include "support/dossier_temp.hpp"
#include "support/serveur_local.hpp"
#include "support/suivi_objets.hpp"

typedef struct _GtkWidget GtkWidget;

namespace sorvenia::test {

using namespace std::chrono_literals;

class BancWebkit : public ::testing::Test {
protected:
    BancWebkit();
    ~BancWebkit() override;

    static bool attendre(const std::function<bool()>& condition, std::chrono::milliseconds delai = 15s) {
        return test::attendre(condition, delai);
    }
    static void laisserTourner(std::chrono::milliseconds duree) { test::laisserTourner(duree); }

    // Loads and waits for the end of the load.
    bool charger(VueWeb& vue, const std::string& adresse, std::chrono::milliseconds delai = 15s);
    // Evaluates in the page and waits for the JSON result.
    std::optional<std::string> evaluer(VueWeb& vue, const std::string& script, std::chrono::milliseconds delai = 10s);
    // Shows the view in a window of its own (closed with the fixture).
    void montrer(VueWeb& vue);

    // Runs `fetch(adresse)` in the page; "status|Content-Type|Cache-Control|body", or
    // "erreur" when the request failed.
    std::string recuperer(VueWeb& vue, const std::string& adresse);

    const std::filesystem::path& pages() const { return pages_; }
    const std::filesystem::path& application() const { return application_; }
    Reglages& reglages() { return *reglages_; }
    Historique& historique() { return *historique_; }
    Chemins chemins() const { return Chemins::sous(application_, pages_); }

    // First, so that it sees every object the test makes and outlives them.
    SuiviObjets suivi_;
    DossierTemp temp_;
    std::filesystem::path application_;
    std::filesystem::path pages_;
    std::unique_ptr<Reglages> reglages_;
    std::unique_ptr<Historique> historique_;
    ServeurLocal serveur_;
    std::vector<GtkWidget*> fenetres_;
    int compteur_ = 0;
};

}  // namespace sorvenia::test
