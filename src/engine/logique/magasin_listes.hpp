#pragma once
// What the content blocker needs of the engine's store of compiled rule lists: compile a
// list, load one compiled earlier, and keep the small record beside them that says which
// lists the store holds. The engine implements it; tests fake it.

#include <functional>
#include <optional>
#include <string>

#include "interfaces/moteur_web.hpp"

namespace sorvenia {

class MagasinListes {
public:
    virtual ~MagasinListes() = default;

    // Compiles the rule list `json` into the store under `identifiant`, replacing what it
    // held there. `fin` is called once, later, from the main loop; never after the store is
    // gone.
    virtual void compiler(const std::string& identifiant, const std::string& json,
                          std::function<void(IssueCompilation)> fin) = 0;
    // Loads the list stored under `identifiant`; `fin` gets false when the store has none
    // there or cannot read it. Called once, later, from the main loop.
    virtual void charger(const std::string& identifiant, std::function<void(bool)> fin) = 0;

    // The record's text, nothing when there is none or it cannot be read.
    virtual std::optional<std::string> lireRegistre() = 0;
    // Replaces the record as a whole (never half-written); a store that cannot be written
    // keeps the one it had.
    virtual void ecrireRegistre(const std::string& texte) = 0;
    virtual void effacerRegistre() = 0;
};

}  // namespace sorvenia
