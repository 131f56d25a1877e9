#pragma once
// The account: the token that the service's own pages keep in the browser, and authenticated
// JSON calls to the service's API. The application passes the real one (a hidden web view and
// an HTTP client); tests pass a fake. Completions run later on the main loop, each exactly
// once, never inside the call that asked.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sorvenia {

// Status 0 when no HTTP answer came; `reponse` holds the body only when it is a JSON object.
struct ReponseCompte {
    int statut = 0;
    std::optional<nlohmann::json> reponse;
};

class Compte {
public:
    virtual ~Compte() = default;
    // The token, or none: not logged in, service unreachable, no answer in time.
    virtual void jeton(std::function<void(std::optional<std::string>)> fin) = 0;
    // `chemin` starts with "/". With a body: sent as JSON with its content type.
    virtual void appeler(const std::string& methode, const std::string& chemin, const std::string& jeton,
                         std::optional<nlohmann::json> corps, std::function<void(ReponseCompte)> fin) = 0;
};

}  // namespace sorvenia
