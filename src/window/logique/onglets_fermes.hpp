#pragma once
// The tabs and windows the user closed during this run, the newest first, so that they can
// come back: each tab with its place, and with the engine's back/forward state when it had
// a page. Held by the application for every window; never written anywhere. Each keeps the
// time it was closed, so that clearing the history of a period also forgets what was open then.

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/sigc++.h>

#include "interfaces/horloge.hpp"

namespace sorvenia {

struct OngletFerme {
    std::string url;
    std::string titre;
    // The page's back/forward list as the engine saved it; none: only `url` comes back.
    std::optional<std::string> etat;
    std::size_t index = 0;  // its place in its window
    // Its window, while that window lives: the tab goes back there.
    std::weak_ptr<const void> fenetre;
    Horloge::Instant fermeLe{};  // stamped by the stack
};

struct FenetreFermee {
    std::vector<OngletFerme> onglets;  // in order
    std::size_t actif = 0;             // within `onglets`
    Horloge::Instant fermeeLe{};       // stamped by the stack
};

class OngletsFermes {
public:
    static constexpr std::size_t kOnglets = 25;
    static constexpr std::size_t kFenetres = 10;

    // Without a clock every entry is stamped at the epoch.
    OngletsFermes() = default;
    explicit OngletsFermes(const Horloge& horloge) : horloge_(&horloge) {}

    // The oldest falls out past the bound. A window without tabs is not kept.
    void empiler(OngletFerme onglet);
    void empiler(FenetreFermee fenetre);
    // The newest, taken out; none when empty.
    std::optional<OngletFerme> depilerOnglet();
    std::optional<FenetreFermee> depilerFenetre();
    // Every tab and window closed at `depuis` or later: those were open during the period, so
    // their back/forward lists may hold its pages. Earlier ones stay; `Instant::min()` empties.
    void oublierDepuis(Horloge::Instant depuis);

    bool sansOnglet() const { return onglets_.empty(); }
    bool sansFenetre() const { return fenetres_.empty(); }
    const std::deque<OngletFerme>& onglets() const { return onglets_; }  // newest first
    const std::deque<FenetreFermee>& fenetres() const { return fenetres_; }

    // After every change.
    sigc::signal<void()> change;

private:
    Horloge::Instant maintenant() const { return horloge_ ? horloge_->maintenant() : Horloge::Instant{}; }

    const Horloge* horloge_ = nullptr;
    std::deque<OngletFerme> onglets_;
    std::deque<FenetreFermee> fenetres_;
};

}  // namespace sorvenia
