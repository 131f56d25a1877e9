#pragma once
// A bench for the tab logic without a display: fake views, fake clock, a host that records
// what the window was asked, and a settings store in a temporary folder.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/applications.hpp"
#include "settings/reglages.hpp"
#include "support/dossier_temp.hpp"
#include "support/horloge_factice.hpp"
#include "support/vue_factice.hpp"
#include "window/logique/onglets.hpp"

namespace sorvenia::test {

class ApplicationsFactices : public Applications {
public:
    std::vector<std::string> noms;
    mutable int lectures = 0;
    std::vector<std::string> enCours() const override {
        ++lectures;
        return noms;
    }
};

class HoteFactice : public HoteOnglets {
public:
    std::vector<VueWeb*> placees;  // in the web area
    VueWeb* visible = nullptr;
    int affichages = 0, redessins = 0, majStudios = 0, envoisEtat = 0, fermetures = 0;
    std::vector<std::string> notices;
    std::vector<VueWeb*> branchees;

    void placerVue(VueWeb& v) override { placees.push_back(&v); }
    void retirerVue(VueWeb& v) override {
        std::erase(placees, &v);
        if (visible == &v) visible = nullptr;
    }
    void montrerVue(VueWeb& v) override { visible = &v; }
    void cacherVue(VueWeb& v) override {
        if (visible == &v) visible = nullptr;
    }
    void brancherVue(VueWeb& v) override { branchees.push_back(&v); }
    void afficher() override { ++affichages; }
    void redessinerBandeau() override { ++redessins; }
    void majStudio() override { ++majStudios; }
    void notifier(const std::string& m) override { notices.push_back(m); }
    void envoyerEtatAuxPagesInternes() override { ++envoisEtat; }
    void fermerFenetre() override { ++fermetures; }
};

class BancOnglets : public ::testing::Test {
public:  // cases given as functions reach into the bench
    BancOnglets()
        : reglages(dossier / "parametres.json"),
          onglets(hote, Services{fabrique, reglages, horloge, applications,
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
    HoteFactice hote;
    std::vector<std::pair<std::string, std::string>> visites;
    std::function<std::optional<std::filesystem::path>(const std::string&)> destination =
        [](const std::string&) { return std::nullopt; };
    Onglets onglets;
};

}  // namespace sorvenia::test
