// Entry point: the application object and its delegate, then the main loop. The delegate
// reads the command line's addresses; a second launch hands its command line to the browser
// already running. Addresses handed over by the desktop arrive through "open".

#include <chrono>
#include <csignal>
#include <utility>

#include <glib-unix.h>
#include <glibmm/main.h>
#include <gtkmm/application.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "account/service.hpp"
#include "app/annonce_mise_a_jour.hpp"
#include "app/delegue.hpp"
#include "app/profil.hpp"
#include "engine/moteur.hpp"
#include "interfaces/trace.hpp"
#include "platform/applications.hpp"
#include "platform/compte_webkit.hpp"
#include "platform/horloge_glib.hpp"
#include "platform/mise_a_jour.hpp"
#include "platform/navigateur_defaut.hpp"
#include "platform/rendu.hpp"
#include "platform/moteur_webkit.hpp"
#include "platform/relais_webkit.hpp"
#include "update/bascule.hpp"
#include "update/version.hpp"
#include "window/fenetre.hpp"

#ifdef SORVENIA_CLES_ESSAI
#include <cstdlib>
#include <fstream>
#include <sstream>
#endif

namespace {

sorvenia::Profil profilDuLancement() {
    using namespace sorvenia;
    const Chemins chemins = Chemins::depuisEnvironnement();
#ifdef SORVENIA_CLES_ESSAI
    // The test build alone (tests/CMakeLists.txt) also trusts the update keys of the file
    // $SORVENIA_CLES_ESSAI names: a test's stand-in makes its key when it starts. The shipped
    // executable is compiled without this.
    MiseAJour::Cadre cadre = MiseAJour::cadreParDefaut(chemins.dossier);
    if (const char* fichier = std::getenv("SORVENIA_CLES_ESSAI")) {
        std::ostringstream texte;
        texte << std::ifstream(fichier).rdbuf();
        for (auto& cle : MiseAJour::lireListeCles(texte.str())) cadre.cles.push_back(std::move(cle));
    }
    return Profil(chemins, std::move(cadre));
#else
    return Profil(chemins);
#endif
}

// Starting leaves free memory scattered through the heap (lists read, the first window
// drawn): given back to the system once, a moment after the first page has loaded.
void rendreLeTas(std::chrono::seconds delai) {
#ifdef __GLIBC__
    static bool fait = false;
    Glib::signal_timeout().connect_seconds_once(
        [] {
            if (!std::exchange(fait, true)) malloc_trim(0);
        },
        static_cast<unsigned>(delai.count()), Glib::PRIORITY_LOW);
#else
    (void)delai;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sorvenia;
    trace::marque("main");
    // Before anything else: an update on trial is finished, undone or started from here.
    std::error_code e;
    const auto disposition = MiseAJour::disposition(std::filesystem::read_symlink("/proc/self/exe", e), versionDuNavigateur());
    MiseAJour::Demarrage demarrage;
    if (disposition) {
        demarrage = MiseAJour::demarrer(*disposition, std::vector<std::string>(argv + 1, argv + argc), horlogeSysteme(),
                                        MiseAJour::processusReels(), MiseAJour::disqueReel());
        if (!demarrage.continuer) return 0;  // the new version carries this launch on
    }
    Rendu::choisirAvantGtk();
    auto application =
        Gtk::Application::create("fr.sorvenia.Navigateur", Gio::Application::Flags::HANDLES_OPEN);
    // Outlives everything below: the windows, the account and the relay use its parts.
    Profil profil = profilDuLancement();
    // Both outlive the delegate, so the windows go before the account and relay they call.
    CompteWebkit compte([&profil]() -> FabriqueVues& { return profil.moteur().fabrique(); }, std::chrono::seconds(10),
                        std::chrono::seconds(15), [&profil] { return MoteurWebkit::de(profil.moteur().plateforme()).session(); });
    // The engine is reached only once the proxy changes: start-up creates it first.
    RelaisWebkit relais([&profil] { return MoteurWebkit::de(profil.moteur().plateforme()).session(); });
    Fenetres* fenetres = nullptr;  // the delegate's, once it exists
    Delegue delegue(application,
                    Delegue::Lancement{
                        [&profil](Fenetres& fenetres) -> FabriqueVues& {
                            auto& moteur = profil.moteur();
                            moteur.destinataires([&fenetres] {
                                const auto& toutes = fenetres.toutes();
                                return std::vector<DestinatairePont*>(toutes.begin(), toutes.end());
                            });
                            return moteur.fabrique();
                        },
                        profil.reglages(),
                        profil.historique(),
                        profil.chemins().fichiers,
                        horlogeSysteme(),
                        applicationsBureau(),
                        [&profil](const std::string& u, const std::string& ti) { profil.historique().ajouter(u, ti); },
                        {},
                        // A refused offer is told to the settings pages already open.
                        [&profil, &delegue] {
                            profil.misesAJour().chercher(true, [&profil, &delegue](const std::string&) {
                                if (!profil.misesAJour().refus()) return;
                                for (Fenetre* f : delegue.fenetres().toutes()) f->envoyerEtatAuxPagesInternes();
                            });
                        },
                        ActionsPages{
                            [&profil] { profil.moteur().majScripts(); },
                            [&profil] { profil.moteur().majBloqueur(); },
                            [&profil] { profil.moteur().majApparence(); },
                            [&profil](bool cookies, bool caches, std::chrono::microseconds periode,
                                       std::function<void()> fin) {
                                profil.moteur().effacerDonnees(cookies, caches, periode, std::move(fin));
                            },
                            [&profil](std::function<void(const std::string&)> fin) {
                                profil.misesAJour().chercher(false, std::move(fin));
                            },
                            [&profil] {
                                return EtatMiseAJour{versionDuNavigateur(), profil.misesAJour().installable(),
                                                     profil.misesAJour().prete(), profil.misesAJour().refus()};
                            },
                            devenirNavigateurParDefaut,
                            [&profil](const std::string& hote, std::function<void()> fin) {
                                profil.moteur().effacerSite(hote, std::move(fin));
                            },
                        },
                        // A service address that cannot be used leaves the account features off.
                        Service::disponible() ? &compte : nullptr,
                        &relais,
                        [&profil] { profil.misesAJour().nettoyer(); },
                        [&profil] { profil.misesAJour().remplacerEnPartant(false); },
                        &profil.zoom(),
                        &profil.permissions(),
                        &profil.telechargements(),
                        // Health for the version on trial; the return told once, on the first window.
                        [&fenetres, &disposition, &demarrage] {
                            rendreLeTas(std::chrono::seconds(1));
                            if (demarrage.enEssai) MiseAJour::signalerSante(*disposition, MiseAJour::disqueReel());
                            if (!demarrage.retour.empty() && fenetres && annoncerRetour(*fenetres, demarrage.retour)) {
                                MiseAJour::oublierRetour(*disposition, MiseAJour::disqueReel());
                            }
                        },
                        &profil.repliHttp(),
                    });
    fenetres = &delegue.fenetres();
    // The staged version is announced on the oldest window; restarting quits the normal way.
    profil.misesAJour().quandPrete([&delegue, &profil, application](const std::string& version) {
        annoncerVersionPrete(delegue.fenetres(), version, [&profil, application] {
            profil.misesAJour().remplacerEnPartant(true);
            application->quit();
        });
    });
    // Asked to end by the session or a terminal: quit as the menu does, saving the sessions.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        g_unix_signal_add(signal, [](gpointer app) -> gboolean {
            g_application_quit(G_APPLICATION(app));
            return G_SOURCE_CONTINUE;
        }, application->gobj());
    }
    // Also when the first page is slow to come, or never does.
    rendreLeTas(std::chrono::seconds(10));
    application->run(argc, argv);
    profil.misesAJour().quandPrete({});
    return 0;
}
