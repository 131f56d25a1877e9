#pragma once
// What the internal pages' commands need of the engine and of the update code, given to each
// window by the application. Tests give their own; a missing action does nothing (and an
// action with a completion completes at once).

#include <chrono>
#include <functional>
#include <string>

#include "interfaces/navigateur_defaut.hpp"
#include "window/logique/etat.hpp"

namespace sorvenia {

struct ActionsPages {
    std::function<void()> majScripts;    // page scripts rebuilt ("GoogleSorvenia", accent)
    std::function<void()> majBloqueur;   // content blocking on or off ("Bloqueur")
    std::function<void()> majApparence;  // web pages dark or light ("SitesSombres")
    // Removes web data of every site changed within `periode` back from now (zero: all);
    // `fin` once the store has done it.
    std::function<void(bool cookiesEtStockage, bool caches, std::chrono::microseconds periode,
                       std::function<void()> fin)>
        effacerDonnees;
    // An update check asked for by the user; `fin` gets the outcome ("a-jour", "prete", …).
    std::function<void(std::function<void(const std::string&)> fin)> chercherMiseAJour;
    std::function<EtatMiseAJour()> miseAJour;
    // Makes this application the desktop's default web browser.
    std::function<Defaut()> devenirNavigateurParDefaut;
    // Removes what one site keeps (the site panel's button); `fin` once done.
    std::function<void(const std::string& hote, std::function<void()> fin)> effacerSite = {};
};

}  // namespace sorvenia
