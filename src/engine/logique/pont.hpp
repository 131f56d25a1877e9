#pragma once
// The page bridge, as text and decisions: the scripts that internal pages receive, the
// envelope of a message sent to a page, and what to do with a message a page posted.
// Free of WebKit: the engine installs these texts and applies the decisions.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/logique/destinataire_pont.hpp"

namespace sorvenia::Pont {

// Script-message handler name, and the private script world it lives in. Ordinary page
// scripts run in another world and cannot reach the handler.
inline constexpr const char* nomGestionnaire = "sorvenia";
inline constexpr const char* mondePrive = "sorvenia-pont";
// Pages whose scripts are installed (both bridge scripts, main frame only).
inline constexpr const char* pagesInternes = "sorvenia://*/*";

// Runs in the page's world: defines window.chrome.webview and window.__sorveniaRecevoir,
// and hands each posted message to the relay as a DOM event carrying the JSON text.
std::string scriptPage();
// Runs in the private world: relays those events to the handler.
std::string scriptRelais();

// "window.__SORVENIA_ACCENT={acc:\"…\",hi:\"…\",lo:\"…\"};\n" for three triplets.
std::string declarationAccent(const std::string& acc, const std::string& hi, const std::string& lo);

// The script that delivers `message` to an internal page; nothing when it cannot be
// serialised. It does nothing on a page that is not internal, even one that defines the
// receiving function itself.
std::optional<std::string> enveloppe(const nlohmann::json& message);

// What a posted message asks for.
struct Ignorer {};
struct OuvrirTexte {
    std::string texte;  // untrimmed, not blank
};
struct Commande {
    nlohmann::json message;  // an object
};
using Decision = std::variant<Ignorer, OuvrirTexte, Commande>;

// `adresseVue`: the address the sending view shows; `corps`: the posted body when it is a
// string. Only a view showing a "sorvenia:" page may speak.
Decision lire(const std::optional<std::string>& adresseVue, const std::optional<std::string>& corps);

// Receipt of one message: decide, find the first window that holds the view, hand it over.
void recevoir(VueWeb& vue, const std::optional<std::string>& corps,
              const std::vector<DestinatairePont*>& fenetres);

}  // namespace sorvenia::Pont
