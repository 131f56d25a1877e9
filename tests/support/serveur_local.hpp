#pragma once
// A tiny HTTP server on 127.0.0.1 for engine tests, running on the test's main loop. Pages
// are registered by path; every request that reaches it is recorded with its Host header,
// so a test can tell which hosts the engine really contacted. Names under ".localhost"
// reach it as well (GLib resolves them to loopback).

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

typedef struct _SoupServer SoupServer;

namespace sorvenia::test {

struct RequeteRecue {
    std::string hote;    // the Host header, port included
    std::string chemin;  // path and query
};

class ServeurLocal {
public:
    ServeurLocal();
    ~ServeurLocal();
    ServeurLocal(const ServeurLocal&) = delete;
    ServeurLocal& operator=(const ServeurLocal&) = delete;

    unsigned port() const { return port_; }
    // "http://" + hote + ":" + port + chemin
    std::string adresse(const std::string& chemin, const std::string& hote = "127.0.0.1") const;

    // Serves `corps` with `type` at `chemin` (path only; the query plays no part), never
    // from a cache; with a "Location" header, as a 302 redirection. Unknown paths answer 404.
    void page(const std::string& chemin, const std::string& type, const std::string& corps,
              std::vector<std::pair<std::string, std::string>> entetes = {});

    // Serves `taille` bytes of `type` at `chemin` slowly: `morceau` bytes every `intervalle`,
    // its length announced first. With `coupure`, the connection is cut once that many bytes
    // went out. Each request starts afresh.
    void lente(const std::string& chemin, const std::string& type, std::size_t taille, std::size_t morceau,
               std::chrono::milliseconds intervalle, std::optional<std::size_t> coupure = std::nullopt,
               std::vector<std::pair<std::string, std::string>> entetes = {});

    // Serves `chemin` only to requests signed in (HTTP Basic) as `utilisateur`; others get a
    // 401 naming `royaume`, with a page titled "Refusé".
    void proteger(const std::string& chemin, const std::string& royaume, const std::string& utilisateur,
                  const std::string& motDePasse);

    const std::vector<RequeteRecue>& requetes() const { return requetes_; }
    // Did a request for a path starting with `debutChemin` arrive with this Host (no port)?
    bool atteint(const std::string& hote, const std::string& debutChemin = "/") const;

private:
    struct Page {
        std::string type;
        std::string corps;
        std::vector<std::pair<std::string, std::string>> entetes;
        // A slow answer: `corps` sent `morceau` bytes at a time.
        std::size_t morceau = 0;
        std::chrono::milliseconds intervalle{0};
        std::optional<std::size_t> coupure;
    };
    struct Filet;
    static void repondre(SoupServer*, void* message, const char* chemin, void* requete, void* donnee);

    SoupServer* serveur_ = nullptr;
    unsigned port_ = 0;
    std::map<std::string, Page> pages_;
    struct Protection {
        std::string royaume;
        std::string attendu;  // the Authorization header that opens it
    };
    std::map<std::string, Protection> protections_;
    std::vector<RequeteRecue> requetes_;
    std::set<Filet*> filets_;  // slow answers under way
};

}  // namespace sorvenia::test
