/*
 * Runs the steps that yield a usable relay: account token, service call, then a probe of the
 * address received. Each step starts in the callback of the one before and hands `fin` on, and the
 * first failure ends the chain with a message for the user. `relaisDe` and `messageDe` split the
 * reply between them: the second is consulted only when the first finds no address.
 */
#include "vpn/vpn.hpp"

#include <glib.h>

#include "account/service.hpp"
#include "interfaces/compte.hpp"
#include "interfaces/relais.hpp"

namespace sorvenia::Vpn {

namespace {

const char* const kConnecteToi =
    "Connecte-toi à ton compte SORVENIA (avec « Rester connecté ») pour allumer le VPN.";
const char* const kMaintenance = "Le VPN est en maintenance pour l'instant. Réessaie un peu plus tard.";
const char* const kMuet = "Le serveur du VPN ne répond pas. Réessaie dans un instant.";

Annonce echec(std::string message) { return Annonce{false, std::move(message), std::nullopt}; }

// The reply's "relais" when it is a string that parses as a URL; the port is the probe's
// business, so that an address without one ends as maintenance, not as a silent server.
std::optional<std::string> relaisDe(const ReponseCompte& r) {
    // The pointer is tested before it is read, as a reply may come without a JSON body.
    if (r.statut != 200 || !r.reponse || !r.reponse->is_object()) return std::nullopt;
    const auto it = r.reponse->find("relais");
    if (it == r.reponse->end() || !it->is_string()) return std::nullopt;
    std::string relais = it->get<std::string>();
    if (!g_uri_is_valid(relais.c_str(), G_URI_FLAGS_NONE, nullptr)) return std::nullopt;
    return relais;
}

std::string messageDe(const ReponseCompte& r) {
    // Tested before the body, so an expired session gets this advice even when the service sends
    // its own "error" text.
    if (r.statut == 401) {
        return "Ta connexion à SORVENIA a expiré : reconnecte-toi sur " + Service::domaine() +
               " pour allumer le VPN.";
    }
    if (r.reponse && r.reponse->is_object()) {
        const auto it = r.reponse->find("error");
        if (it != r.reponse->end() && it->is_string()) return it->get<std::string>();
    }
    // Also reached by a 200 reply with neither a valid "relais" nor an "error" string.
    return kMuet;
}

}  // namespace

void annoncer(Compte& compte, Relais& relais, std::function<void(Annonce)> fin) {
    if (!Service::disponible()) {
        fin(echec(messageIndisponible));
        return;
    }
    // `mutable` lets `fin` be moved into the next step; in a const lambda the move would quietly
    // become a copy.
    compte.jeton([&compte, &relais, fin = std::move(fin)](std::optional<std::string> jeton) mutable {
        if (!jeton) {
            fin(echec(kConnecteToi));
            return;
        }
        compte.appeler("POST", "/api/vpn", *jeton, nlohmann::json::object(),
                       [&relais, fin = std::move(fin)](ReponseCompte r) mutable {
                           auto adresse = relaisDe(r);
                           if (!adresse) {
                               fin(echec(messageDe(r)));
                               return;
                           }
                           // The address is copied into the callback because the local one ends
                           // with this handler, while the probe may answer later.
                           relais.joignable(*adresse, [adresse = *adresse, fin = std::move(fin)](bool oui) {
                               fin(oui ? Annonce{true, "", adresse} : echec(kMaintenance));
                           });
                       });
    });
}

}  // namespace sorvenia::Vpn
