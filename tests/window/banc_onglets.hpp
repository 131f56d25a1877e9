#pragma once
// A bench for the tab logic without a display: fake views, fake clock, a host that records
// what the window was asked, and a settings store and a history in a temporary folder.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "history/historique.hpp"
#include "interfaces/applications.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"
#include "support/horloge_factice.hpp"
#include "support/vue_factice.hpp"
#include "window/logique/onglets.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia::test {

class ApplicationsFactices : public Applications {
public:
    std::vector<std::string> noms;
    mutable int lectures = 0;
    void parcourir(const std::function<bool(const std::string&)>& suite) const override {
        ++lectures;
        for (const auto& n : noms) {
            if (!suite(n)) return;
        }
    }
};

inline std::string decrire(const ModificationOnglets& m) {
    using G = ModificationOnglets::Genre;
    using A = ModificationOnglets::Aspect;
    const auto i = std::to_string(m.index);
    switch (m.genre) {
        case G::insere: return "insere " + i;
        case G::retire: return "retire " + i;
        case G::deplace: return "deplace " + i + " " + std::to_string(m.vers);
        case G::active: return "active " + i;
        case G::modifie: break;
    }
    const char* aspect = m.aspect == A::titre        ? "titre"
                         : m.aspect == A::adresse    ? "adresse"
                         : m.aspect == A::chargement ? "chargement"
                         : m.aspect == A::historique ? "historique"
                         : m.aspect == A::icone      ? "icone"
                                                     : "decharge";
    return "modifie " + i + " " + aspect;
}

// What the window would be asked, read from the model's notices.
class HoteFactice {
public:
    std::vector<VueWeb*> placees;  // in the web area
    VueWeb* visible = nullptr;
    // `redessins`: the strip redraws (every change it shows); `affichages`: the toolbar
    // follows (another active tab, or a change of the active one).
    int affichages = 0, redessins = 0, majStudios = 0, envoisEtat = 0, fermetures = 0;
    // Every change told, in order ("insere 0", "modifie 1 titre", …).
    std::vector<std::string> changements;
    std::vector<std::string> notices;
    // Notices with a button: their texts, and the last one's action.
    std::vector<std::string> noticesAction;
    std::function<void()> action;

    explicit HoteFactice(Onglets& onglets) {
        onglets.vueCreee.connect([this](VueWeb& v) { placees.push_back(&v); });
        onglets.vueRetiree.connect([this](VueWeb& v) {
            std::erase(placees, &v);
            if (visible == &v) visible = nullptr;
        });
        onglets.vueMontree.connect([this](VueWeb& v) { visible = &v; });
        onglets.vueCachee.connect([this](VueWeb& v) {
            if (visible == &v) visible = nullptr;
        });
        onglets.change.connect([this, &onglets](const ModificationOnglets& m) {
            changements.push_back(decrire(m));
            if (m.visibleDansLeBandeau()) ++redessins;
            const bool actif = m.index < onglets.onglets().size() && onglets.onglets()[m.index].get() == onglets.actif();
            if (m.genre == ModificationOnglets::Genre::active || (m.genre == ModificationOnglets::Genre::modifie && actif)) {
                ++affichages;
            }
        });
        onglets.studioChange.connect([this] { ++majStudios; });
        onglets.notice.connect([this](const std::string& m) { notices.push_back(m); });
        onglets.noticeAction.connect([this](const std::string& m, const std::string& titre, std::function<void()> a) {
            noticesAction.push_back(m + " [" + titre + "]");
            action = std::move(a);
        });
        onglets.etatPages.connect([this] { ++envoisEtat; });
        onglets.vide.connect([this] { ++fermetures; });
    }
};

class BancOnglets : public ::testing::Test {
public:  // cases given as functions reach into the bench
    BancOnglets()
        : reglages(dossier / "parametres.json"),
          onglets(Services{fabrique, reglages, horloge, studio, historique, dossier / "fichiers",
                                 [this](const std::string& u, const std::string& ti) {
                                     visites.emplace_back(u, ti);
                                 },
                                 [this](const std::string& nom) { return destination(nom); }}) {}

    // The fake view of tab i.
    VueFactice& vue(std::size_t i) {
        auto* v = dynamic_cast<VueFactice*>(onglets.onglets().at(i)->vue.get());
        if (!v) throw std::runtime_error("tab without a view");
        return *v;
    }
    Onglet& onglet(std::size_t i) { return *onglets.onglets().at(i); }
    // Opens n web tabs "https://site<i>.test/", the last one active.
    void ouvrirSites(int n) {
        for (int i = 0; i < n; ++i) onglets.ouvrir("https://site" + std::to_string(i) + ".test/");
    }

    DossierTemp dossier;
    Reglages reglages;
    HorlogeFactice horloge;
    FabriqueFactice fabrique;
    ApplicationsFactices applications;
    DetecteurDaw studio{applications, horloge};
    Historique historique{dossier / "historique.jsonl"};
    std::vector<std::pair<std::string, std::string>> visites;
    std::function<std::optional<std::filesystem::path>(const std::string&)> destination =
        [](const std::string&) { return std::nullopt; };
    Onglets onglets;
    HoteFactice hote{onglets};
};

}  // namespace sorvenia::test
