/*
 * Opens one run's stores on files of a single folder, and puts off building the web engine that
 * works on them until it is first asked for.
 */
#include "app/profil.hpp"

#include "engine/moteur.hpp"
#include "platform/horloge_glib.hpp"

namespace sorvenia {

namespace {
// Called while the first member is initialised, so the folder exists before the later members
// receive paths inside it.
const Chemins& cree(const Chemins& chemins) {
    chemins.creer();
    return chemins;
}
}  // namespace

// `chemins` is copied, not moved: the next argument reads it too, and argument evaluation order is
// unspecified.
Profil::Profil(Chemins chemins, std::function<std::int64_t()> maintenantMs)
    : Profil(chemins, MiseAJour::cadreParDefaut(chemins.dossier), std::move(maintenantMs)) {}

Profil::Profil(Chemins chemins, MiseAJour::Cadre cadre, std::function<std::int64_t()> maintenantMs)
    : chemins_(cree(chemins)),
      reglages_(chemins_.dossier / "parametres.json", chemins_.pages),
      historique_(chemins_.dossier / "historique.jsonl", std::move(maintenantMs)),
      zoom_(chemins_.dossier / "zoom.json"),
      permissions_(chemins_.dossier / "permissions.json"),
      telechargements_(horlogeSysteme(), chemins_.dossier / "telechargements.json"),
      misesAJour_(std::move(cadre)) {}

// Defined here because the header only declares Moteur, and unique_ptr needs the full type to
// delete it.
Profil::~Profil() = default;

Moteur& Profil::moteur() {
    if (!moteur_) {
        moteur_ = std::make_unique<Moteur>(reglages_, chemins_, Moteur::Fenetres{}, repliHttp_);
        moteur_->permissions(&permissions_);
    }
    return *moteur_;
}

}  // namespace sorvenia
