#pragma once
// What the engine needs of a window to deliver a message posted by one of its internal pages.
// Windows implement it; the engine asks the application for the open windows, in order of
// opening, each time a message arrives.

#include <string>

#include <nlohmann/json.hpp>

#include "interfaces/vue_web.hpp"

namespace sorvenia {

class DestinatairePont {
public:
    virtual ~DestinatairePont() = default;
    // Does this window hold `vue` in one of its tabs?
    virtual bool possede(const VueWeb& vue) const = 0;
    // A bare text from the page: resolve it as typed text (untrimmed) and load the result in
    // `vue`. Never called with a text that is blank.
    virtual void ouvrirTexte(VueWeb& vue, const std::string& texte) = 0;
    // A command object from the page.
    virtual void commande(VueWeb& vue, const nlohmann::json& message) = 0;
};

}  // namespace sorvenia
