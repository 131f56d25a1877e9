// The settings an internal page changes, and the background image it uploads.

#include <chrono>
#include <thread>

#include <glibmm/main.h>

#include "account/synchronisation.hpp"
#include "interfaces/boucle.hpp"
#include "settings/da.hpp"
#include "settings/reglages.hpp"
#include "vpn/connexion_vpn.hpp"
#include "window/fenetre.hpp"
#include "window/logique/changement.hpp"
#include "window/logique/envois_fond.hpp"

namespace sorvenia {

namespace {
const char* const kFondIllisible =
    "Cette image n'est pas lisible : choisis un fichier JPG, PNG, WebP ou GIF de 15 Mo au plus.";
const char* const kFondNonEnregistre = "Impossible d'enregistrer cette image : ton ancien fond reste en place.";

// One for the run: every window's uploads write the same folder and the same settings.
EnvoisFond& envoisFond() {
    static EnvoisFond envois;
    return envois;
}
}  // namespace

void Fenetre::changer(const std::string& cle, const nlohmann::json& valeur) {
    auto& reglages = services_.reglages;
    const Changement c = sorvenia::changer(reglages, cle, valeur);
    const auto& actions = services_.pages;
    if (c.vpn) {
        // Handed over once this command is answered; the VPN stores and saves.
        const bool allumer = *c.vpn;
        Glib::signal_idle().connect_once(vivant_.garder([this, allumer] {
            if (!services_.vpn) return;
            allumer ? services_.vpn->allumer(demandeurVpn()) : services_.vpn->eteindre(demandeurVpn());
        }));
        return;
    }
    if (c.apparence && actions.majApparence) actions.majApparence();
    if (c.scripts && actions.majScripts) actions.majScripts();
    if (c.bloqueur && actions.majBloqueur) actions.majBloqueur();
    if (c.accent) {
        DA::accent(*reglages.s("Accent"));
        if (actions.majScripts) actions.majScripts();
        for (auto* f : liste_.toutes()) {
            f->toutRedessiner();
            f->envoyerEtatAuxPagesInternes();
        }
    }
    if (c.enregistrer) reglages.enregistrer();
    if (c.fond) envoyerEtatPartout();
    if (auto* synchro = services_.synchro) {
        if (c.profil) synchro->profilChange();
        if (c.synchro) Glib::signal_idle().connect_once(vivant_.garder([synchro] { synchro->synchroniser(); }));
    }
}

void Fenetre::recevoirFond(std::string image, std::function<void()> fin) {
    const auto numero = envoisFond().choisir();
    const auto dossier = services_.fichiers;
    auto retour = [this, vivante = vivant_.temoin(), numero, dossier,
                   fin = std::move(fin)](const EnvoisFond::Prepare& prepare) {
        if (!vivante) {
            // The window went: nothing is stored, and the file written aside goes too.
            EnvoisFond::jeter(prepare);
            return;
        }
        switch (envoisFond().installer(numero, dossier, prepare)) {
        case EnvoisFond::Resultat::posee: {
            auto& reglages = services_.reglages;
            const auto maintenant = std::chrono::duration_cast<std::chrono::milliseconds>(
                services_.horloge.maintenant().time_since_epoch());
            reglages.poser("Fond", "image");
            reglages.poser("FondFichier", "fond." + *prepare.extension);
            reglages.poser("FondVersion", static_cast<std::int64_t>(maintenant.count()));
            reglages.enregistrer();
            envoyerEtatPartout();
            break;
        }
        case EnvoisFond::Resultat::illisible:
            bulle_.montrer(kFondIllisible);
            break;
        case EnvoisFond::Resultat::nonEnregistree:
            bulle_.montrer(kFondNonEnregistre);
            break;
        case EnvoisFond::Resultat::depassee:
            break;  // a later image was chosen: that one says how it went
        }
        if (fin) fin();
    };
    // Decoding and writing 15 MiB takes the main loop well past a frame: done on a worker,
    // the outcome handed back to the main loop, where the settings live.
    std::thread([image = std::move(image), dossier, retour = std::move(retour)]() mutable {
        // Back on the main loop, whatever the window does meanwhile.
        surLaBoucle([prepare = EnvoisFond::preparer(std::move(image), dossier), retour = std::move(retour)] {
            retour(prepare);
        });
    }).detach();
}

}  // namespace sorvenia
