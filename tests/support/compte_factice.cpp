/*
 * Each request is recorded, then its callback takes one of two paths: handed to surLaBoucle when
 * an automatic answer is set, or queued until the test answers by hand. The account's two queues
 * and the relay's one share the same helper, which serves the oldest callback first.
 */
#include "support/compte_factice.hpp"

#include "interfaces/boucle.hpp"

namespace sorvenia::test {

namespace {

template <class T, class R>
bool premier(std::vector<std::function<void(T)>>& attente, R valeur) {
    if (attente.empty()) return false;
    // The callback leaves the queue before it runs, because it may make a new request that appends
    // to this same vector; that request then waits for the next answer.
    auto fin = std::move(attente.front());
    attente.erase(attente.begin());
    fin(std::move(valeur));
    return true;
}

}  // namespace

void CompteFactice::jeton(std::function<void(std::optional<std::string>)> fin) {
    ++lectures;
    if (jetonAuto) {
        surLaBoucle([fin = std::move(fin), j = *jetonAuto] { fin(j); });
    } else {
        attenteJetons_.push_back(std::move(fin));
    }
}

void CompteFactice::appeler(const std::string& methode, const std::string& chemin, const std::string& jeton,
                            std::optional<nlohmann::json> corps, std::function<void(ReponseCompte)> fin) {
    appels.push_back({methode, chemin, jeton, std::move(corps)});
    if (serveur) {
        // The answer is computed now, from the call just recorded; only its delivery waits for the
        // loop.
        surLaBoucle([fin = std::move(fin), r = serveur(appels.back())] { fin(r); });
    } else {
        attenteAppels_.push_back(std::move(fin));
    }
}

bool CompteFactice::repondreJeton(std::optional<std::string> jeton) { return premier(attenteJetons_, std::move(jeton)); }

bool CompteFactice::repondre(ReponseCompte reponse) { return premier(attenteAppels_, std::move(reponse)); }

void RelaisFactice::joignable(const std::string& adresse, std::function<void(bool)> fin) {
    sondes.push_back(adresse);
    if (sondeAuto) {
        surLaBoucle([fin = std::move(fin), r = *sondeAuto] { fin(r); });
    } else {
        attente_.push_back(std::move(fin));
    }
}

bool RelaisFactice::repondreSonde(bool joignable) { return premier(attente_, joignable); }

}  // namespace sorvenia::test
