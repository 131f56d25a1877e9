#pragma once
// The application's folders, computed once where the run starts and handed to what uses them.

#include <filesystem>

namespace sorvenia {

struct Chemins {
    // The application folder: settings, history, session, engine data.
    std::filesystem::path dossier;
    // dossier / "fichiers": the user's files served to the pages; not created here.
    std::filesystem::path fichiers;
    // The shipped "accueil" folder.
    std::filesystem::path pages;

    // $XDG_DATA_HOME (or ~/.local/share) + "SORVENIA Navigateur", and the pages beside the
    // executable in the build tree or share/sorvenia/accueil once installed.
    static Chemins depuisEnvironnement();
    // An application folder of one's choosing (tests, benchmarks) with these pages.
    static Chemins sous(std::filesystem::path dossier, std::filesystem::path pages);

    // Creates the application folder (owner only) if missing; failure is ignored.
    void creer() const;
};

}  // namespace sorvenia
