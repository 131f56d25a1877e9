// Entry point: the application object and its delegate, then the main loop. The delegate
// reads the command line's addresses; a second launch hands its command line to the browser
// already running. Addresses handed over by the desktop arrive through "open".

#include <chrono>
#include <csignal>

#include <glib-unix.h>
#include <gtkmm/application.h>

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
#include "update/version.hpp"
#include "window/fenetre.hpp"

int main(int argc, char** argv) {
    using namespace sorvenia;
    trace::marque("main");
    Rendu::choisirAvantGtk();
    auto application =
        Gtk::Application::create("fr.sorvenia.Navigateur", Gio::Application::Flags::HANDLES_OPEN);
    // Outlives everything below: the windows, the account and the relay use its parts.
    Profil profil(Chemins::depuisEnvironnement());
    // Both outlive the delegate, so the windows go before the account and relay they call.
    CompteWebkit compte([&profil]() -> FabriqueVues& { return profil.moteur().fabrique(); }, std::chrono::seconds(10),
                        std::chrono::seconds(15), [&profil] { return MoteurWebkit::de(profil.moteur().plateforme()).session(); });
    // The engine is reached only once the proxy changes: start-up creates it first.
    RelaisWebkit relais([&profil] { return MoteurWebkit::de(profil.moteur().plateforme()).session(); });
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
                        [&profil] { profil.misesAJour().chercher(true, [](const std::string&) {}); },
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
                                                     profil.misesAJour().prete()};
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
                    });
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
    application->run(argc, argv);
    profil.misesAJour().quandPrete({});
    return 0;
}
