#pragma once
// What a window is given to work with. The application passes the real ones; tests pass fakes.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "window/logique/actions_pages.hpp"

namespace sorvenia {

class Compte;
class DetecteurDaw;
class FabriqueVues;
class Historique;
class Horloge;
class Reglages;
class Relais;

struct Services {
    FabriqueVues& fabrique;
    Reglages& reglages;
    Horloge& horloge;
    DetecteurDaw& studio;  // shared by the windows of a run
    Historique& historique;
    // The user's files served to the pages (the background image).
    std::filesystem::path fichiers;
    // Records a finished visit (address, title) in the history.
    std::function<void(const std::string& url, const std::string& titre)> visite;
    // Where a download with this suggested name goes; none refuses it.
    std::function<std::optional<std::filesystem::path>(const std::string& nomSuggere)> destination;
    ActionsPages pages = {};
    // The account and the VPN relay; none leaves those features unavailable.
    Compte* compte = nullptr;
    Relais* relais = nullptr;
};

}  // namespace sorvenia
