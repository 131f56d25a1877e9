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
    std::string emplacement;  // the Location header of a redirection, "" for none
};

// How the service misbehaves on request of the tests.
enum class Mode { Normal, Refuse401, Refuse403, Erreur500, Rien, Lent, SansPort };

// How the manifests are signed: with the key the tests trust, not at all (the bare manifest),
// with one byte of the signature changed, or with a key nobody trusts.
enum class Signature { Normale, Absente, Fausse, Inconnue };

// An Ed25519 key pair made at start from the system's random source: never one on disk.
struct CleTest {
    std::string nom;
    unsigned char privee[32];
    unsigned char publique[32];
    explicit CleTest(std::string nom);
    std::string publiqueBase64() const;
    std::string signer(const std::string& octets) const;  // base64
};

class Service {
public:
    Service(std::filesystem::path archives, std::string relais);

    // A token the service accepts from now on.
    void accepter(std::string jeton);

    Reponse repondre(const Requete& r);
    // The loopback control channel: "POST /mode" ("normal", "401", "403", "500", "rien",
    // "lent MS", "sans-port"), "POST /relais", "GET|PUT /profil", "POST /manifeste" (a JSON
    // object laid over the generated manifest, before it is signed), "POST /signature"
    // ("normale", "absente", "fausse", "inconnue"), "POST /redirection" ("PATH TARGET": the
    // next request for PATH answers 302 to TARGET), "POST /revoquer", "GET /journal",
    // "GET /entetes" (per request: whether it carried an Authorization, and its Content-Type).
    Reponse controler(const Requete& r);

    // How long to hold every answer back (the "lent" mode), zero otherwise.
    std::chrono::milliseconds retard() const;

    // The key the manifests are signed with.
    const CleTest& cle() const { return cle_; }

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
    CleTest cle_{"essai"};
    CleTest inconnue_{"inconnue"};
    Signature signature_ = Signature::Normale;
    std::vector<std::pair<std::string, std::string>> redirections_;
    std::vector<std::string> journal_;
    std::vector<std::string> entetes_;
};

// A fresh random token (hexadecimal, from the system's random source).
std::string nouveauJeton();

}  // namespace sorvenia::outil
