/*
 * Turns a key and a JSON value sent by a page into a stored setting and a list of effects for the
 * caller to carry out. `changer` picks the branch by key, passes the value through `verite`,
 * `entierBorne` or `accentAccepte` where one applies, and stores the result in `Reglages`. It
 * neither saves nor notifies: the returned `Changement` asks for that.
 */
#include "window/logique/changement.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "settings/reglages.hpp"

namespace sorvenia {

bool verite(const nlohmann::json& valeur) {
    if (valeur.is_boolean()) return valeur.get<bool>();
    if (valeur.is_number_integer()) return valeur.get<std::int64_t>() != 0;
    if (valeur.is_number_unsigned()) return valeur.get<std::uint64_t>() != 0;
    if (valeur.is_number_float()) return valeur.get<double>() != 0.0;
    return false;
}

std::int64_t entierBorne(const nlohmann::json& valeur) {
    double n = 0;
    if (valeur.is_boolean()) {
        n = valeur.get<bool>() ? 1 : 0;
    } else if (valeur.is_number_unsigned()) {
        // Capped while still an integer, one above the limit so that the clamp below decides:
        // 18446744073709551615 becomes 1441, then 1440.
        n = static_cast<double>(std::min<std::uint64_t>(valeur.get<std::uint64_t>(), kEntierMax + 1));
    } else if (valeur.is_number()) {
        // Negative integers come here too: -5 ends at 0, and 12.9 at 12.
        n = std::trunc(valeur.get<double>());  // clamped as a double: no overflow on 1e300
    }
    return static_cast<std::int64_t>(std::clamp(n, 0.0, static_cast<double>(kEntierMax)));
}

namespace {

bool hexAccent(const std::string& t) {
    if (t.size() != 7 || t[0] != '#') return false;
    return std::all_of(t.begin() + 1, t.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

std::string minuscules(std::string t) {
    std::transform(t.begin(), t.end(), t.begin(), [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
    return t;
}

}  // namespace

std::optional<std::string> accentAccepte(const nlohmann::json& valeur) {
    // The type is tested first because `get_ref` throws on a value that is not a string. "#1A2b3C"
    // is accepted and stored as "#1a2b3c"; "#abc" is refused for its length.
    if (!valeur.is_string() || !hexAccent(valeur.get_ref<const std::string&>())) return std::nullopt;
    return minuscules(valeur.get<std::string>());
}

Changement changer(Reglages& reglages, const std::string& cle, const nlohmann::json& valeur) {
    static const std::array<const char*, 4> booleensSimples{"ReprendreSession", "Animations", "MisesAJour", "ModeStudio"};
    Changement c;
    // Most keys: save and mark the profile changed, even when the value was refused.
    auto commun = [&c] {
        c.enregistrer = true;
        c.profil = true;
    };
    // Null gives false, so a page that sends no value switches a boolean setting off.
    const bool vrai = verite(valeur);

    if (cle == "Moteur") {
        if (valeur.is_string()) {
            const auto& id = valeur.get_ref<const std::string&>();
            // An id matching no known engine stores nothing, so the previous engine stays.
            for (const auto& m : Reglages::moteurs()) {
                if (m.id == id) reglages.poser(cle, id);
            }
        }
        commun();
    } else if (std::find(booleensSimples.begin(), booleensSimples.end(), cle) != booleensSimples.end()) {
        reglages.poser(cle, vrai);
        commun();
    } else if (cle == "DechargementMinutes" || cle == "VeilleSecondes") {
        reglages.poser(cle, entierBorne(valeur));
        commun();
    } else if (cle == "SitesSombres") {
        reglages.poser(cle, vrai);
        c.apparence = true;
        commun();
    } else if (cle == "GoogleSorvenia") {
        reglages.poser(cle, vrai);
        c.scripts = true;
        commun();
    } else if (cle == "Bloqueur") {
        reglages.poser(cle, vrai);
        c.bloqueur = true;
        commun();
    } else if (cle == "Synchro") {
        reglages.poser(cle, vrai);
        // Switching off asks for no synchronisation, though the profile is still marked changed.
        c.synchro = vrai;
        commun();
    } else if (cle == "Vpn") {
        // A false here still fills the optional: it means "turn off", unlike an empty one, which
        // means the VPN was not touched.
        c.vpn = vrai;  // the VPN code stores it, saves, and tells the pages
    } else if (cle == "Accent") {
        // A refused accent leaves `c.accent` false, so nothing is redrawn, but the settings are
        // still saved.
        if (auto accent = accentAccepte(valeur)) {
            reglages.poser(cle, std::move(*accent));
            c.accent = true;
        }
        commun();
    } else if (cle == "Fond") {
        if (valeur.is_string()) {
            const auto& f = valeur.get_ref<const std::string&>();
            // "image" also needs a stored `FondFichier`; otherwise the page would be told to show
            // an image that was never received.
            if (f == "nuit" || f == "anime" || (f == "image" && reglages.s("FondFichier"))) reglages.poser(cle, f);
        }
        // `commun` is not used: the background does not mark the profile changed. `fond` is set
        // even after a refusal, so the pages return to the stored value.
        c.enregistrer = true;
        c.fond = true;
    }
    return c;
}

}  // namespace sorvenia
