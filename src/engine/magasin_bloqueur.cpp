/*
 * Puts the platform's filter store behind the interface the preparation drives. Compiling and
 * loading both leave the list obtained in one shared map, under its identifier, and report only
 * the outcome to the caller; `prendre` later hands the lists over and empties the map. The record
 * is a plain file, read, replaced and removed apart from that map.
 */
#include "engine/magasin_bloqueur.hpp"

#include "engine/logique/registre_bloqueur.hpp"
#include "settings/fichier_atomique.hpp"

namespace sorvenia {

MagasinBloqueur::MagasinBloqueur(MagasinFiltres& moteur, std::filesystem::path dossier)
    : moteur_(moteur), registre_(std::move(dossier) / Bloqueur::fichierRegistre) {}

void MagasinBloqueur::compiler(const std::string& identifiant, const std::string& json,
                               std::function<void(IssueCompilation)> fin) {
    std::weak_ptr<Obtenues> faible = obtenues_;
    moteur_.compiler(identifiant, json,
                     [faible, identifiant, fin = std::move(fin)](std::shared_ptr<FiltreContenu> liste,
                                                                 IssueCompilation issue) {
                         auto obtenues = faible.lock();
                         // Once this object is gone the map is too, and `fin` is dropped uncalled.
                         if (!obtenues) return;
                         // Stored before `fin` runs, so that `fin` may already take it.
                         if (liste) (*obtenues)[identifiant] = std::move(liste);
                         fin(issue);
                     });
}

void MagasinBloqueur::charger(const std::string& identifiant, std::function<void(bool)> fin) {
    std::weak_ptr<Obtenues> faible = obtenues_;
    moteur_.charger(identifiant, [faible, identifiant, fin = std::move(fin)](std::shared_ptr<FiltreContenu> liste) {
        auto obtenues = faible.lock();
        if (!obtenues) return;
        // Noted before the move below empties `liste`.
        const bool charge = liste != nullptr;
        if (liste) (*obtenues)[identifiant] = std::move(liste);
        fin(charge);
    });
}

std::optional<std::string> MagasinBloqueur::lireRegistre() { return lireTout(registre_); }

void MagasinBloqueur::ecrireRegistre(const std::string& texte) { ecrireAtomique(registre_, texte); }

void MagasinBloqueur::effacerRegistre() {
    std::error_code ignore;
    std::filesystem::remove(registre_, ignore);
}

std::vector<std::shared_ptr<FiltreContenu>> MagasinBloqueur::prendre(const std::vector<std::string>& identifiants) {
    std::vector<std::shared_ptr<FiltreContenu>> listes;
    for (const std::string& identifiant : identifiants) {
        // An identifier with no list is skipped, so the result can be shorter than the request.
        const auto trouvee = obtenues_->find(identifiant);
        if (trouvee != obtenues_->end()) listes.push_back(trouvee->second);
    }
    // With a, b and c held, taking a and c drops b as well.
    obtenues_->clear();
    return listes;
}

}  // namespace sorvenia
