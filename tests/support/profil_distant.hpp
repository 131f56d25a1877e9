#pragma once
// The service's copy of the synchronised profile, played on a fake account: a pull gets it, a
// push older than it is refused with 409, as the service does.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "support/compte_factice.hpp"

namespace sorvenia::test {

struct ProfilDistant {
    std::int64_t date = 0;
    nlohmann::json donnees = nlohmann::json::object();
    bool refuserTout = false;            // 409 to every push
    std::function<void()> avantEnvoi;    // another machine pushes just before ours
    std::optional<ReponseCompte> envoi;  // the answer to every push, when set

    // `compte` gives the token `jeton` to every reading and answers every call from this copy.
    void servir(CompteFactice& compte, const std::string& jeton) {
        compte.jetonAuto = jeton;
        compte.serveur = [this](const CompteFactice::Appel& a) -> ReponseCompte {
            using nlohmann::json;
            if (a.methode == "GET") return {200, json{{"date", date}, {"donnees", donnees}}};
            if (envoi) return *envoi;
            if (avantEnvoi) std::exchange(avantEnvoi, {})();
            const std::int64_t dateEnvoi = (*a.corps)["date"].get<std::int64_t>();
            if (refuserTout || dateEnvoi < date) return {409, json{{"error", "plus récent"}}};
            date = dateEnvoi;
            donnees = (*a.corps)["donnees"];
            return {200, json::object()};
        };
    }
};

}  // namespace sorvenia::test
