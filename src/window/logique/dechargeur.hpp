#pragma once
// Unloads the tabs of a window hidden longer than the settings allow (2 minutes in studio
// mode), only when nothing the user is doing would be lost: sound playing, a camera,
// microphone or screen capture, a download, text typed and not sent.

#include <memory>

#include "interfaces/vivant.hpp"

namespace sorvenia {

class Onglets;
struct Onglet;

class Dechargeur {
public:
    explicit Dechargeur(Onglets& onglets) : onglets_(onglets) {}
    Dechargeur(const Dechargeur&) = delete;
    Dechargeur& operator=(const Dechargeur&) = delete;

    // Each maintenance tick.
    void dechargerLesCaches();

private:
    bool retenu(const Onglet& onglet) const;  // sound, capture or a running download
    // Asks the page about typed text first: unloaded on its answer, if still hidden.
    void dechargerSiRienNeSePerd(const std::shared_ptr<Onglet>& onglet);

    Onglets& onglets_;
    Vivant vivant_;
};

}  // namespace sorvenia
