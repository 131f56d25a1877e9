#pragma once
// The state snapshot that internal pages show: settings, home sites, colours, and the
// window's own VPN, studio and synchronisation lines. Built fresh for every sending.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sorvenia {

class Reglages;

// What the update code knows: the running version, whether this copy can replace itself,
// the version staged for the next start, if any, and why the service's last offer was
// refused ("non-signee", "signature-fausse", …), if it was.
struct EtatMiseAJour {
    std::string version;
    bool installable = false;
    std::optional<std::string> prete;
    std::optional<std::string> refus;
};

// A window's own values.
struct EtatFenetre {
    std::string vpn = "eteint";
    std::optional<std::string> daw;  // the music application running, if any
    bool studioActif = false;
    std::string synchro;
};

// "sorvenia://fichiers/<FondFichier>?v=<FondVersion>" when "Fond" is "image" and a file is
// set; nothing otherwise.
std::optional<std::string> adresseFond(const Reglages& reglages);

// The snapshot message, "type" "etat".
nlohmann::json etat(const Reglages& reglages, const EtatFenetre& fenetre, const EtatMiseAJour& miseAJour);

}  // namespace sorvenia
