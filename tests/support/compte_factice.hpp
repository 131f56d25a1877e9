#pragma once
// Fakes of the account and of the relay. Each request waits until the test answers it, or is
// answered on the next main-loop turn when an automatic answer is set, never inside the call,
// as the real ones behave.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/compte.hpp"
#include "interfaces/relais.hpp"

namespace sorvenia::test {

class CompteFactice : public Compte {
public:
    struct Appel {
        std::string methode, chemin, jeton;
        std::optional<nlohmann::json> corps;
    };

    void jeton(std::function<void(std::optional<std::string>)> fin) override;
    void appeler(const std::string& methode, const std::string& chemin, const std::string& jeton,
                 std::optional<nlohmann::json> corps, std::function<void(ReponseCompte)> fin) override;

    // Answers the oldest waiting reading / call; false when none waits.
    bool repondreJeton(std::optional<std::string> jeton);
    bool repondre(ReponseCompte reponse);

    // Automatic answers, when set: the token for every reading, the service for every call.
    std::optional<std::optional<std::string>> jetonAuto;
    std::function<ReponseCompte(const Appel&)> serveur;

    int lectures = 0;               // token readings asked
    std::vector<Appel> appels;      // every call, in order
    std::size_t lecturesEnAttente() const { return attenteJetons_.size(); }
    std::size_t appelsEnAttente() const { return attenteAppels_.size(); }

private:
    std::vector<std::function<void(std::optional<std::string>)>> attenteJetons_;
    std::vector<std::function<void(ReponseCompte)>> attenteAppels_;
};

class RelaisFactice : public Relais {
public:
    void joignable(const std::string& adresse, std::function<void(bool)> fin) override;
    void poser(const std::optional<std::string>& adresse) override { poses.push_back(adresse); }

    bool repondreSonde(bool joignable);  // the oldest waiting probe

    std::optional<bool> sondeAuto;       // when set, every probe answers this
    std::vector<std::string> sondes;     // every probed address
    std::vector<std::optional<std::string>> poses;  // every proxy change, none = removed
    // The proxy in place after the last change.
    std::optional<std::string> proxy() const { return poses.empty() ? std::nullopt : poses.back(); }

private:
    std::vector<std::function<void(bool)>> attente_;
};

}  // namespace sorvenia::test
