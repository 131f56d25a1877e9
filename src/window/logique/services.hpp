#pragma once
// What a window is given to work with. The application passes the real ones; tests pass fakes.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "window/logique/actions_pages.hpp"

namespace sorvenia {

class CommandesPages;
class Compte;
class ConnexionVpn;
class DetecteurDaw;
class FabriqueVues;
class Historique;
class OngletsFermes;
class PartageProcessus;
class Horloge;
class Reglages;
class Synchronisation;
class ZoomSites;
class PermissionsSites;
class ListeTelechargements;
class RepliHttp;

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
    // Where a download with this suggested name goes; none refuses it. Unset: the downloads
    // list below picks it.
    std::function<std::optional<std::filesystem::path>(const std::string& nomSuggere)> destination;
    ActionsPages pages = {};
    // The account; none leaves it unavailable.
    Compte* compte = nullptr;
    // The application's VPN, which every window shows; none leaves the button inert.
    ConnexionVpn* vpn = nullptr;
    // The application's profile synchronisation; none: the profile is neither dated nor sent.
    Synchronisation* synchro = nullptr;
    // The internal pages' commands, the application's; none: the pages are answered nothing.
    CommandesPages* commandes = nullptr;
    // Where closed tabs and windows go, to be reopened; none: they are forgotten.
    OngletsFermes* fermes = nullptr;
    // The zoom level of each site, shared by every window; none: each window keeps its own.
    ZoomSites* zoom = nullptr;
    // The remembered answers to the pages' requests (camera, position…), shared by every
    // window; none: each window keeps its own for the run.
    PermissionsSites* permissions = nullptr;
    // Every download of the application, which the panel lists; none: they are only told.
    ListeTelechargements* telechargements = nullptr;
    // Shows a finished download in the desktop's file manager.
    std::function<void(const std::filesystem::path&)> afficherFichier;
    // Whether a new tab shares the web process of a tab of its site (memory short); none: never.
    const PartageProcessus* partage = nullptr;
    // The hosts that answer only over HTTP, which typed text is resolved with; the engine's
    // views must share it for a typed address to fall back. None: the window keeps its own.
    RepliHttp* repli = nullptr;
};

}  // namespace sorvenia
