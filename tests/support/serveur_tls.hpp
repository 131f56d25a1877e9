#pragma once
// A loopback HTTPS server for engine tests (libsoup's, on the test's main loop), on a port
// of the system's choice or a given one, with a certificate for 127.0.0.1 and localhost:
// signed by the test CA (trusted inside scripts/isole.sh) or by a CA of its own, trusted
// nowhere. Every path answers the same page. Without a certificate it speaks plain HTTP.

#include <filesystem>
#include <string>

typedef struct _SoupServer SoupServer;

namespace sorvenia::test {

enum class Confiance { aucune, autoriteTest, clair };

class ServeurTls {
public:
    // `dossier` receives the certificates; `port` 0: any free one.
    ServeurTls(const std::filesystem::path& dossier, Confiance confiance, std::string corps, unsigned port = 0);
    ~ServeurTls();
    ServeurTls(const ServeurTls&) = delete;
    ServeurTls& operator=(const ServeurTls&) = delete;

    unsigned port() const { return port_; }
    std::string adresse(const std::string& chemin, const std::string& hote = "127.0.0.1") const;
    int requetes() const { return requetes_; }

private:
    SoupServer* serveur_ = nullptr;
    unsigned port_ = 0;
    bool tls_ = false;
    std::string corps_;
    int requetes_ = 0;
};

}  // namespace sorvenia::test
