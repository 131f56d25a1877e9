#pragma once
// The tabs and windows the user closed during this run, the newest first, so that they can
// come back: each tab with its place, and with the engine's back/forward state when it had
// a page. Held by the application for every window; never written anywhere.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/sigc++.h>

namespace sorvenia {

struct OngletFerme {
    std::string url;
    std::string titre;
    // The page's back/forward list as the engine saved it; none: only `url` comes back.
    std::optional<std::string> etat;
    std::size_t index = 0;  // its place in its window
    // Its window, while that window lives: the tab goes back there.
    std::weak_ptr<const void> fenetre;
};

struct FenetreFermee {
    std::vector<OngletFerme> onglets;  // in order
    std::size_t actif = 0;             // within `onglets`
};

class OngletsFermes {
public:
    static constexpr std::size_t kOnglets = 25;
    static constexpr std::size_t kFenetres = 10;

    // The oldest falls out past the bound. A window without tabs is not kept.
    void empiler(OngletFerme onglet);
    void empiler(FenetreFermee fenetre);
    // The newest, taken out; none when empty.
    std::optional<OngletFerme> depilerOnglet();
    std::optional<FenetreFermee> depilerFenetre();

    bool sansOnglet() const { return onglets_.empty(); }
    bool sansFenetre() const { return fenetres_.empty(); }
    const std::deque<OngletFerme>& onglets() const { return onglets_; }  // newest first
    const std::deque<FenetreFermee>& fenetres() const { return fenetres_; }

    // After every change.
    sigc::signal<void()> change;

private:
    std::deque<OngletFerme> onglets_;
    std::deque<FenetreFermee> fenetres_;
};

}  // namespace sorvenia
