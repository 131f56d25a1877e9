// What the pages change: a setting and what it sets off, the home sites, the background image.

#include <chrono>
#include <thread>

#include "account/synchronisation.hpp"
#include "interfaces/boucle.hpp"
#include "interfaces/horloge.hpp"
#include "settings/json_sur.hpp"
#include "settings/reglages.hpp"
#include "vpn/connexion_vpn.hpp"
#include "window/logique/changement.hpp"
#include "window/logique/commandes_pages.hpp"
#include "window/logique/favoris.hpp"
#include "window/logique/operations_sites.hpp"

namespace sorvenia {

namespace {
const char* const kFondIllisible =
    "Cette image n'est pas lisible : choisis un fichier JPG, PNG, WebP ou GIF de 15 Mo au plus.";
const char* const kFondNonEnregistre = "Impossible d'enregistrer cette image : ton ancien fond reste en place.";
}  // namespace

void CommandesPages::changer(ContextePage& contexte, const std::string& cle, const nlohmann::json& valeur) {
    auto& reglages = d_.reglages;
    const Changement c = sorvenia::changer(reglages, cle, valeur);
    const auto& actions = d_.pages;
    if (c.vpn) {
        // Handed over once this command is answered; the VPN stores and saves.
        const bool allumer = *c.vpn;
        surLaBoucle(pourContexte(contexte, [this, allumer](ContextePage& demandeur) {
            if (!d_.vpn) return;
            allumer ? d_.vpn->allumer(demandeur.demandeurVpn()) : d_.vpn->eteindre(demandeur.demandeurVpn());
        }));
        return;
    }
    if (c.apparence && actions.majApparence) actions.majApparence();
    if (c.scripts && actions.majScripts) actions.majScripts();
    if (c.bloqueur && actions.majBloqueur) actions.majBloqueur();
    if (c.accent) {
        if (actions.majScripts) actions.majScripts();
        accentChange.emit();
    }
    if (c.enregistrer) reglages.enregistrer();
    if (c.fond) etatChange.emit();
    if (auto* synchro = d_.synchro) {
        if (c.profil) synchro->profilChange();
        if (c.synchro) surLaBoucle(vivant_.garder([synchro] { synchro->synchroniser(); }));
    }
}

void CommandesPages::enregistrerRaccourcis(const nlohmann::json& liste) {
    d_.reglages.poser("Raccourcis", versTexte(liste));
    d_.reglages.enregistrer();
    etatChange.emit();
    if (d_.synchro) d_.synchro->profilChange();
    raccourcisChange.emit();
}

void CommandesPages::modifierSites(ContextePage& contexte, VueWeb& vue, const nlohmann::json& operation) {
    auto& reglages = d_.reglages;
    auto liste = appliquerOperation(reglages.raccourcis(), operation);
    if (!liste || !listeAcceptable(*liste)) {
        contexte.repondre(vue, etat(contexte));  // the page shows what is stored again
        return;
    }
    if (const auto op = operation.find("op"); op != operation.end() && *op == "identifier") {
        // Ids only let the pages name folders: nobody's change. Stamped, they would make a
        // home page just opened newer than the account and push its list over the account's.
        reglages.poser("Raccourcis", versTexte(*liste));
        reglages.enregistrer();
        if (d_.synchro) d_.synchro->profilAdopte();
        etatChange.emit();
        return;
    }
    enregistrerRaccourcis(*liste);
}

void CommandesPages::recevoirFond(ContextePage& contexte, std::string image, std::function<void()> fin) {
    const auto numero = envoisFond_.choisir();
    const auto dossier = d_.fichiers;
    auto retour = [this, present = vivant_.temoin(), contexte = &contexte, vivante = contexte.temoin(), numero,
                   dossier, fin = std::move(fin)](const EnvoisFond::Prepare& prepare) {
        if (!present || !vivante) {
            // The window went: nothing is stored, and the file written aside goes too.
            EnvoisFond::jeter(prepare);
            return;
        }
        switch (envoisFond_.installer(numero, dossier, prepare)) {
        case EnvoisFond::Resultat::posee: {
            auto& reglages = d_.reglages;
            const auto maintenant = std::chrono::duration_cast<std::chrono::milliseconds>(
                d_.horloge.maintenant().time_since_epoch());
            reglages.poser("Fond", "image");
            reglages.poser("FondFichier", "fond." + *prepare.extension);
            reglages.poser("FondVersion", static_cast<std::int64_t>(maintenant.count()));
            reglages.enregistrer();
            etatChange.emit();
            break;
        }
        case EnvoisFond::Resultat::illisible:
            contexte->montrer(kFondIllisible);
            break;
        case EnvoisFond::Resultat::nonEnregistree:
            contexte->montrer(kFondNonEnregistre);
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
