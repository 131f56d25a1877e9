#pragma once
// What one run of the browser works on: its folders, its settings, its history, its update
// state and its web engine. Built once where the run starts and handed to what needs each
// part; tests build their own on a temporary folder, so nothing carries over between cases.

#include <cstdint>
#include <functional>
#include <memory>

#include "history/historique.hpp"
#include "history/repli_http.hpp"
#include "platform/mise_a_jour.hpp"
#include "settings/chemins.hpp"
#include "settings/permissions_sites.hpp"
#include "settings/reglages.hpp"
#include "settings/zoom_sites.hpp"
#include "window/logique/liste_telechargements.hpp"

namespace sorvenia {

class Moteur;

class Profil {
public:
    // Creates the application folder when missing; reads nothing else yet. `maintenantMs`
    // dates the history's visits (empty: the system clock).
    explicit Profil(Chemins chemins, std::function<std::int64_t()> maintenantMs = {});
    // The same with the update pointed at another service, executable or version (tests).
    Profil(Chemins chemins, MiseAJour::Cadre cadre, std::function<std::int64_t()> maintenantMs = {});
    ~Profil();
    Profil(const Profil&) = delete;
    Profil& operator=(const Profil&) = delete;

    const Chemins& chemins() const { return chemins_; }
    Reglages& reglages() { return reglages_; }
    Historique& historique() { return historique_; }
    ZoomSites& zoom() { return zoom_; }
    PermissionsSites& permissions() { return permissions_; }
    // The downloads the panel lists ("telechargements.json"); the application's start-up has
    // it remove what an earlier run left half-written.
    ListeTelechargements& telechargements() { return telechargements_; }
    MiseAJour::Gestionnaire& misesAJour() { return misesAJour_; }
    // The hosts known this run to answer only over HTTP: typed text resolved by the
    // application and its windows, and the engine's views that fall back.
    RepliHttp& repliHttp() { return *repliHttp_; }
    // The engine, made at first use: start-up brings it up after the accent colour is set.
    Moteur& moteur();

private:
    Chemins chemins_;
    Reglages reglages_;
    Historique historique_;
    ZoomSites zoom_;
    PermissionsSites permissions_;
    ListeTelechargements telechargements_;
    MiseAJour::Gestionnaire misesAJour_;
    std::shared_ptr<RepliHttp> repliHttp_ = std::make_shared<RepliHttp>();
    // Last: it reads the settings up to its end.
    std::unique_ptr<Moteur> moteur_;
};

}  // namespace sorvenia
