#include "support/compte_factice.hpp"

#include <glib.h>

namespace sorvenia::test {

namespace {

// On the next turn of the main loop, as the real ones answer.
void plusTard(std::function<void()> f) {
    auto* tache = new std::function<void()>(std::move(f));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
            (*static_cast<std::function<void()>*>(p))();
            return G_SOURCE_REMOVE;
        },
        tache, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

template <class T, class R>
bool premier(std::vector<std::function<void(T)>>& attente, R valeur) {
    if (attente.empty()) return false;
    auto fin = std::move(attente.front());
    attente.erase(attente.begin());
    fin(std::move(valeur));
    return true;
}

}  // namespace

void CompteFactice::jeton(std::function<void(std::optional<std::string>)> fin) {
    ++lectures;
    if (jetonAuto) {
        plusTard([fin = std::move(fin), j = *jetonAuto] { fin(j); });
    } else {
        attenteJetons_.push_back(std::move(fin));
    }
}

void CompteFactice::appeler(const std::string& methode, const std::string& chemin, const std::string& jeton,
                            std::optional<nlohmann::json> corps, std::function<void(ReponseCompte)> fin) {
    appels.push_back({methode, chemin, jeton, std::move(corps)});
    if (serveur) {
        plusTard([fin = std::move(fin), r = serveur(appels.back())] { fin(r); });
    } else {
        attenteAppels_.push_back(std::move(fin));
    }
}

bool CompteFactice::repondreJeton(std::optional<std::string> jeton) { return premier(attenteJetons_, std::move(jeton)); }

bool CompteFactice::repondre(ReponseCompte reponse) { return premier(attenteAppels_, std::move(reponse)); }

void RelaisFactice::joignable(const std::string& adresse, std::function<void(bool)> fin) {
    sondes.push_back(adresse);
    if (sondeAuto) {
        plusTard([fin = std::move(fin), r = *sondeAuto] { fin(r); });
    } else {
        attente_.push_back(std::move(fin));
    }
}

bool RelaisFactice::repondreSonde(bool joignable) { return premier(attente_, joignable); }

}  // namespace sorvenia::test
