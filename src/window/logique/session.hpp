#pragma once
// The saved session: a window's web tabs in the settings, read back at the next start.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sorvenia {

class Reglages;
struct Onglet;

class SessionOnglets {
public:
    explicit SessionOnglets(Reglages& reglages) : reglages_(reglages) {}

    // The web tabs (internal pages and blank tabs left out), and which of them is active.
    void sauver(const std::vector<std::shared_ptr<Onglet>>& onglets, const Onglet* actif);

    struct Sauve {
        std::string url;
        std::string titre;
    };
    struct Lue {
        std::vector<Sauve> onglets;  // never empty
        std::size_t actif = 0;       // within `onglets`
    };
    // None when nothing usable was saved.
    std::optional<Lue> lire() const;

private:
    Reglages& reglages_;
};

}  // namespace sorvenia
