#pragma once
// The local stand-in of the online service (tools/service), started for one test over HTTPS on
// loopback with a certificate of the test CA, and the relay: a TLS front (stunnel) before an
// HTTP CONNECT proxy (tinyproxy). Both stop with their object. The CA is trusted only inside
// scripts/isole.sh's namespace, so the engine checks certificates as it always does.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "support/dossier_temp.hpp"
#include "support/processus_enfant.hpp"
#include "update/signature.hpp"

typedef struct _SoupSession SoupSession;

namespace sorvenia::test {

// What a plain client got back: status 0 when no HTTP answer came.
struct ReponseService {
    int statut = 0;
    std::string corps;
};

class ServiceLocal {
public:
    // `archives`: the folder whose "navigateur-linux.zip" / "navigateur-mac.zip" the
    // manifests name; `relais`: what "/api/vpn" answers.
    explicit ServiceLocal(std::filesystem::path archives = {}, std::string relais = "https://127.0.0.1:3129");
    ~ServiceLocal();
    ServiceLocal(const ServiceLocal&) = delete;
    ServiceLocal& operator=(const ServiceLocal&) = delete;

    unsigned port() const { return port_; }
    // "https://127.0.0.1:PORT", the value for SORVENIA_SERVICE.
    std::string base() const;
    std::string adresse(const std::string& chemin) const { return base() + chemin; }
    // A token the service accepts. Tests pass it on and never print it.
    const std::string& jeton() const { return jeton_; }
    const std::filesystem::path& dossier() const { return temp_.chemin(); }
    // The key its manifests are signed with, made when it started: what a build under test
    // is given to trust.
    const MiseAJour::CleSignature& cle() const { return cle_; }
    // The same as a line of a key list ("NOM BASE64"), for a browser started by a test.
    const std::string& ligneCle() const { return ligneCle_; }

    // Control channel. `mode`: "normal", "401", "403", "500", "rien" (connection closed without
    // an answer), "lent MS" (every answer held back MS ms), "sans-port" (relay without port).
    void mode(const std::string& mode);
    void relais(const std::string& adresse);
    std::string profil();
    void profil(const std::string& texte);  // taken as is, malformed included
    void manifeste(const std::string& surcharge);  // JSON object laid over the manifest, then signed
    // "normale", "absente" (the bare manifest), "fausse" (one byte off), "inconnue" (another key).
    void signature(const std::string& facon);
    // The next request for `chemin` answers 302 to `cible`.
    void redirection(const std::string& chemin, const std::string& cible);
    void revoquer();  // every token refused from now on
    // Ends the service now (the destructor does it too; a process leaving by `_Exit` must).
    void arreter();
    // "METHOD PATH STATUS" per request received, "-" for no answer; never a header.
    std::string journal();
    // "METHOD PATH autorisation=oui|non type=CONTENT-TYPE|-" per request received.
    std::string entetes();

    // A plain HTTPS call, system trust store, `delai` as the whole time-out.
    ReponseService appeler(const std::string& methode, const std::string& chemin,
                           const std::optional<std::string>& jeton, const std::string& corps = "",
                           std::chrono::seconds delai = std::chrono::seconds(15));

private:
    std::string controler(const std::string& methode, const std::string& chemin, const std::string& corps);

    DossierTemp temp_;
    Processus processus_;
    unsigned port_ = 0;
    unsigned controle_ = 0;
    std::string jeton_;
    MiseAJour::CleSignature cle_;
    std::string ligneCle_;
    SoupSession* session_ = nullptr;
};

class RelaisLocal {
public:
    RelaisLocal();
    ~RelaisLocal();
    RelaisLocal(const RelaisLocal&) = delete;
    RelaisLocal& operator=(const RelaisLocal&) = delete;

    unsigned port() const { return port_; }
    // "https://127.0.0.1:PORT": what the service hands out and the proxy address.
    std::string adresse() const;
    // The proxy's log: one "Request (file descriptor N): CONNECT host:port HTTP/1.1" line (or
    // "GET http://...") per request that went through it.
    std::string journal() const;
    // How many times `motif` ("CONNECT host:port") shows in that log.
    std::size_t fois(const std::string& motif) const;
    const std::filesystem::path& dossier() const { return temp_.chemin(); }
    // Stops both halves (the relay down).
    void arreter();

private:
    DossierTemp temp_;
    Processus proxy_;
    Processus tls_;
    unsigned port_ = 0;
};

}  // namespace sorvenia::test
