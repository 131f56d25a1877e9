#pragma once
// When memory runs short, a new tab's view shares the web process of a tab of the same site in
// the same window, instead of starting a process of its own (some 30 to 40 MiB for a simple
// page). Only then: a shared process lets one busy page slow down every tab in it, and a crash
// takes them all, so a process takes a few tabs at most.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/horloge.hpp"
#include "interfaces/memoire_systeme.hpp"
#include "interfaces/vue_web.hpp"

namespace sorvenia {

struct ReglesPartage {
    // Memory is short below either figure of what is available...
    double partMinimale = 0.15;                             // of the total
    std::uint64_t minimum = std::uint64_t{1536} << 20;      // 1.5 GiB
    // ...and for a while after the desktop warned.
    std::chrono::minutes apresAlerte{5};
    int plafond = 4;  // views in one web process, the new one counted
};

// Whether memory is short now. Without figures only a recent warning says so.
bool memoireCourte(const std::optional<FiguresMemoire>& figures, std::optional<Horloge::Instant> alerte,
                   Horloge::Instant maintenant, const ReglesPartage& regles);

// A tab that has a view, as the choice sees it.
struct OngletCandidat {
    std::string adresse;      // its page's
    ProcessusVue processus;
};

// Which of `candidats` a new view for `adresse` should share the process of: one on the same
// site (scheme, host and port, "www." aside), never an internal page, in a process that takes another
// view and holds fewer than `plafond`; the fullest of them, so that processes fill before
// another is shared, the first in order among equals. None: a process of its own.
std::optional<std::size_t> choisirApparentee(const std::string& adresse, const std::vector<OngletCandidat>& candidats,
                                             int plafond);

enum class ModePartage { selonMemoire, toujours, jamais };

// SORVENIA_PARTAGE_PROCESSUS, read once: "1" shares as if memory were short, "0" never;
// anything else, or unset, follows the memory.
ModePartage modePartageEnvironnement();

// The application's: one for every window.
class PartageProcessus {
public:
    PartageProcessus(const MemoireSysteme& memoire, const Horloge& horloge, ModePartage mode,
                     ReglesPartage regles = {})
        : memoire_(memoire), horloge_(horloge), mode_(mode), regles_(regles) {}

    // Whether a new view should share a process now.
    bool partager() const;
    int plafond() const { return regles_.plafond; }

private:
    const MemoireSysteme& memoire_;
    const Horloge& horloge_;
    ModePartage mode_;
    ReglesPartage regles_;
};

}  // namespace sorvenia
