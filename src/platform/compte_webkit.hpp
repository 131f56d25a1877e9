#pragma once
// The account on the real engine. The token is read back by a hidden web view made by the
// shared engine, so it sees the storage the service's own pages wrote while the user browsed;
// API calls go through an HTTP client of its own with the system's trust store, each answer
// bounded while it is read (4 MiB, the call's delay) and no redirection followed. Each reading
// and each call delivers exactly once, on the main loop, within its delay (a reading's covers
// the question about the storage too). When this object
// goes, readings and calls in progress are ended and their completions dropped.

#include <chrono>
#include <functional>
#include <memory>

#include "interfaces/compte.hpp"
#include "interfaces/vue_web.hpp"

typedef struct _WebKitNetworkSession WebKitNetworkSession;

namespace sorvenia {

class CompteWebkit final : public Compte {
public:
    // `fabrique` is asked on each reading, so the engine may be made after this object. With
    // `session` (the views' network session), a reading first asks it whether the service's
    // site keeps any local storage: when it keeps none there is no token, and no hidden view
    // (nor the web process it would start) is made for nothing.
    explicit CompteWebkit(std::function<FabriqueVues&()> fabrique,
                          std::chrono::milliseconds delaiJeton = std::chrono::seconds(10),
                          std::chrono::milliseconds delaiAppel = std::chrono::seconds(15),
                          std::function<WebKitNetworkSession*()> session = {});
    ~CompteWebkit() override;
    CompteWebkit(const CompteWebkit&) = delete;
    CompteWebkit& operator=(const CompteWebkit&) = delete;

    void jeton(std::function<void(std::optional<std::string>)> fin) override;
    void appeler(const std::string& methode, const std::string& chemin, const std::string& jeton,
                 std::optional<nlohmann::json> corps, std::function<void(ReponseCompte)> fin) override;

    // Readings whose web view is still held (in progress, or ended and not yet released).
    std::size_t vuesTenues() const;

private:
    // `delai`: what is left of the reading's.
    void lireParVue(const std::string& adresse, std::function<void(std::optional<std::string>)> fin,
                    std::chrono::milliseconds delai);

    struct Etat;
    std::shared_ptr<Etat> etat_;
};

}  // namespace sorvenia
