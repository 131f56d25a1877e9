// The settings an internal page changes, and the background image it uploads.

#include <chrono>
#include <thread>

#include <glibmm/main.h>

#include "interfaces/boucle.hpp"
#include "settings/chemins.hpp"
#include "settings/da.hpp"
#include "settings/reglages.hpp"
#include "window/fenetre.hpp"
#include "window/logique/changement.hpp"
#include "window/logique/fond.hpp"

namespace sorvenia {

namespace {
const char* const kFondIllisible =
    "Cette image n'est pas lisible : choisis un fichier JPG, PNG, WebP ou GIF de 15 Mo au plus.";
}

void Fenetre::changer(const std::string& cle, const nlohmann::json& valeur) {
    auto& reglages = services_.reglages;
    const Changement c = sorvenia::changer(reglages, cle, valeur);
    const auto& actions = services_.pages;
    if (c.vpn) {
        // Handed over once this command is answered; the VPN code stores and saves.
        const bool allumer = *c.vpn;
        Glib::signal_idle().connect_once(sigc::track_obj(
            [this, allumer] { allumer ? allumerVpn() : eteindreVpn(); }, *this));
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
    if (c.profil) profilChange();
    if (c.synchro) Glib::signal_idle().connect_once(sigc::track_obj([this] { synchroniser(); }, *this));
}

void Fenetre::recevoirFond(std::string image, std::function<void()> fin) {
    struct Travail {
        std::string image;
        std::filesystem::path dossier;
        std::optional<std::string> extension;  // set once decoded and written aside
        std::filesystem::path cote;
    };
    auto travail = std::make_shared<Travail>(Travail{std::move(image), Chemins::fichiers(), {}, {}});
    std::weak_ptr<bool> vivante = vivante_;
    auto retour = [this, vivante, travail, fin = std::move(fin)] {
        if (!vivante.lock()) {
            // The window went: nothing is stored, and the file written aside goes too.
            if (!travail->cote.empty()) {
                std::error_code e;
                std::filesystem::remove(travail->cote, e);
            }
            return;
        }
        auto& reglages = services_.reglages;
        if (!travail->extension) {
            bulle_.montrer(kFondIllisible);
        } else {
            installerFond(travail->dossier, travail->cote, *travail->extension);
            const auto maintenant = std::chrono::duration_cast<std::chrono::milliseconds>(
                services_.horloge.maintenant().time_since_epoch());
            reglages.poser("Fond", "image");
            reglages.poser("FondFichier", "fond." + *travail->extension);
            reglages.poser("FondVersion", static_cast<std::int64_t>(maintenant.count()));
            reglages.enregistrer();
            envoyerEtatPartout();
        }
        if (fin) fin();
    };
    // Decoding and writing 15 MiB takes the main loop well past a frame: done on a worker,
    // the outcome handed back to the main loop, where the settings live.
    std::thread([travail, retour = std::move(retour)]() mutable {
        if (auto lue = lireFond(travail->image)) {
            travail->image.clear();
            travail->image.shrink_to_fit();
            if (auto cote = preparerFond(travail->dossier, *lue)) {
                travail->cote = *cote;
                travail->extension = lue->extension;
            } else {
                travail->extension = lue->extension;  // unwritable: still stored, as the settings say
            }
        }
        // Back on the main loop, whatever the window does meanwhile.
        surLaBoucle(std::move(retour));
    }).detach();
}

}  // namespace sorvenia
