#pragma once
// Which settings an internal page may change, which values are accepted and what each change
// must set off. Stores the accepted value; the window saves and carries out the effects.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sorvenia {

class Reglages;

inline constexpr std::int64_t kEntierMax = 1440;  // minutes or seconds set from a page

struct Changement {
    bool enregistrer = false;  // save the settings
    bool profil = false;       // the synchronised profile changed
    bool scripts = false;      // rebuild the page scripts
    bool bloqueur = false;     // attach or detach the content blocking
    bool apparence = false;    // web views dark or light
    bool accent = false;       // new accent: palette, scripts, every window redrawn
    bool fond = false;         // every internal page gets a new snapshot
    bool synchro = false;      // synchronise now
    std::optional<bool> vpn;   // turn the VPN on or off (stored by the VPN code)
    friend bool operator==(const Changement&, const Changement&) = default;
};

// A page's "changer": `valeur` is what it sent, null when it sent nothing. A key that pages
// may not change stores nothing and asks for nothing.
Changement changer(Reglages& reglages, const std::string& cle, const nlohmann::json& valeur);

// A JSON number or boolean as a truth value; anything else is false.
bool verite(const nlohmann::json& valeur);
// A JSON number read as an integer (fraction cut, true is 1, anything else 0), kept in 0…1440.
std::int64_t entierBorne(const nlohmann::json& valeur);
// An accent as it is stored: "#" and six hexadecimal digits, lower-cased; none for anything
// else (the palette would silently fall back to its initial colours).
std::optional<std::string> accentAccepte(const nlohmann::json& valeur);

}  // namespace sorvenia
