#pragma once
// The engine's store of compiled rule lists as the blocker's preparation sees it: compiles
// and loads through the platform, keeps the lists it got until they are taken, and keeps the
// record as a file beside the lists.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/logique/magasin_listes.hpp"
#include "interfaces/moteur_web.hpp"

namespace sorvenia {

class MagasinBloqueur final : public MagasinListes {
public:
    // `dossier` is the store's folder; `magasin` must outlive this object.
    MagasinBloqueur(MagasinFiltres& magasin, std::filesystem::path dossier);

    void compiler(const std::string& identifiant, const std::string& json,
                  std::function<void(IssueCompilation)> fin) override;
    void charger(const std::string& identifiant, std::function<void(bool)> fin) override;
    std::optional<std::string> lireRegistre() override;
    void ecrireRegistre(const std::string& texte) override;
    void effacerRegistre() override;

    // The lists got under these identifiers, in their order; forgets every list it held.
    std::vector<std::shared_ptr<FiltreContenu>> prendre(const std::vector<std::string>& identifiants);

private:
    using Obtenues = std::map<std::string, std::shared_ptr<FiltreContenu>>;
    MagasinFiltres& moteur_;
    std::filesystem::path registre_;
    std::shared_ptr<Obtenues> obtenues_ = std::make_shared<Obtenues>();  // held weakly by completions
};

}  // namespace sorvenia
