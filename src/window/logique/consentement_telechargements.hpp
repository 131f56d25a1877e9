#pragma once
// Which of a page's downloads start without asking the user.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "interfaces/horloge.hpp"

namespace sorvenia {

// A press of the user's starts one download; the first one the page starts on its own goes
// too (a page saving what it made for the user). After that, what the page starts by itself
// waits for the user's consent, asked once for all of them, until the page changes. Without
// this, a page could fill the Downloads folder on load.
class ConsentementTelechargements {
public:
    ConsentementTelechargements() = default;
    ~ConsentementTelechargements();  // refuses whatever still waits
    ConsentementTelechargements(const ConsentementTelechargements&) = delete;
    ConsentementTelechargements& operator=(const ConsentementTelechargements&) = delete;

    struct Reponse {
        bool maintenant;  // start it now; otherwise `suite` waits
        bool demander;    // waiting: ask the user now (none asked lately)
    };
    // `geste`: the press that started it, if any. `suite` is called once, later, with the
    // user's answer — only when it waits.
    Reponse demander(std::optional<std::uint64_t> geste, Horloge::Instant maintenant,
                     std::function<void(bool accorde)> suite);
    // The user allows the page: what waits starts, and what it starts later on goes too.
    void accorder();
    // Another page: what waits is refused and the new page starts afresh.
    void nouvellePage();
    std::size_t enAttente() const { return attente_.size(); }

private:
    void repondre(bool accorde);

    std::uint64_t dernierGeste_ = 0;  // the press that last started one
    bool automatiqueVu_ = false;      // the page started one by itself
    bool accorde_ = false;
    std::vector<std::function<void(bool)>> attente_;
    std::optional<Horloge::Instant> demandeA_;  // when the user was last asked
};

}  // namespace sorvenia
