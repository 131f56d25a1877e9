#pragma once
// What the stand-in answers, free of the HTTP server so that the rules read in one place.
// The glue (main.cpp) turns each request into a `Requete` and sends back the `Reponse`.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sorvenia::outil {

struct Requete {
    std::string methode;
    std::string chemin;
    std::string hote;           // the Host header, used to build absolute addresses
    std::string autorisation;   // the Authorization header, "" when absent
    std::string corps;
    std::string typeContenu;    // the Content-Type header, "" when absent
};

struct Reponse {
    int statut = 200;
    std::string type = "application/json";
    std::string corps;
    bool rien = false;  // close the connection without any answer
};

// How the service misbehaves on request of the tests.
enum class Mode { Normal, Refuse401, Refuse403, Erreur500, Rien, Lent, SansPort };

class Service {
public:
    Service(std::filesystem::path archives, std::string relais);

    // A token the service accepts from now on.
    void accepter(std::string jeton);

    Reponse repondre(const Requete& r);
    // The loopback control channel: "POST /mode" ("normal", "401", "403", "500", "rien",
    // "lent MS", "sans-port"), "POST /relais", "GET|PUT /profil", "POST /manifeste" (a JSON
    // object laid over the generated manifest), "POST /revoquer", "GET /journal",
    // "GET /entetes" (per request: whether it carried an Authorization, and its Content-Type).
    Reponse controler(const Requete& r);

    // How long to hold every answer back (the "lent" mode), zero otherwise.
    std::chrono::milliseconds retard() const;

private:
    bool autorise(const std::string& autorisation) const;
    Reponse api(const Requete& r);
    Reponse profil(const Requete& r);
    Reponse telechargement(const Requete& r);
    Reponse manifeste(const Requete& r, const std::string& systeme);
    Reponse noter(const Requete& r, Reponse reponse);

    std::filesystem::path archives_;
    std::string relais_;
    std::vector<std::string> jetons_;
    Mode mode_ = Mode::Normal;
    std::chrono::milliseconds retard_{0};
    std::string profil_ = R"({"date":0,"donnees":{}})";
    std::string surManifeste_ = "{}";
    std::string version_ = "99.0.0";
    std::vector<std::string> journal_;
    std::vector<std::string> entetes_;
};

// A fresh random token (hexadecimal, from the system's random source).
std::string nouveauJeton();

}  // namespace sorvenia::outil
