#pragma once
// The open browser windows, in order of opening. The application owns one list and hands it
// to what needs it; each window adds itself when built and leaves when it closes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sigc++/sigc++.h>

#include "window/logique/services.hpp"

namespace sorvenia {

class Fenetre;
class Onglets;

class Fenetres : public sigc::trackable {
public:
    Fenetres();
    ~Fenetres();  // frees every window still open, saving nothing
    Fenetres(const Fenetres&) = delete;
    Fenetres& operator=(const Fenetres&) = delete;

    // Builds a window (see `Fenetre`), owned here until it closes. The caller shows it.
    // `remplir`, when given, puts its tabs in place of the addresses or the session.
    Fenetre& creer(const std::vector<std::string>& adresses, const Services& services,
                   std::function<void(Onglets&)> remplir = {});
    const std::vector<Fenetre*>& toutes() const { return ouvertes_; }
    bool vide() const { return ouvertes_.empty(); }
    // Emitted when a window opens, closes or changes its title.
    sigc::signal<void()> change;

    // Frees every window at once, saving nothing (the application is ending).
    void detruireToutes();
    // Frees the windows already closed (otherwise freed on the next idle turn).
    void viderCorbeille();

private:
    friend class Fenetre;
    void ajouter(Fenetre& fenetre);
    // Out of the open list; the window itself waits in the bin until the next idle turn,
    // since it is often closed from one of its own handlers.
    void retirer(Fenetre& fenetre);
    void jeter(Fenetre& fenetre);

    std::vector<Fenetre*> ouvertes_;
    std::vector<std::unique_ptr<Fenetre>> proprietaires_;
    std::vector<std::unique_ptr<Fenetre>> corbeille_;
    sigc::connection vidage_;
};

}  // namespace sorvenia
