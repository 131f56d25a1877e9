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
#include "engine/logique/telechargements.hpp"
#include "engine/moteur.hpp"
#include "history/historique.hpp"
#include "interfaces/trace.hpp"
#include "platform/applications.hpp"
#include "platform/compte_webkit.hpp"
#include "platform/horloge_glib.hpp"
#include "platform/mise_a_jour.hpp"
#include "platform/navigateur_defaut.hpp"
#include "platform/rendu.hpp"
#include "platform/moteur_webkit.hpp"
#include "platform/relais_webkit.hpp"
#include "settings/reglages.hpp"
#include "update/version.hpp"
#include "window/fenetre.hpp"

int main(int argc, char** argv) {
    using namespace sorvenia;
    trace::marque("main");
    Rendu::choisirAvantGtk();
    auto application =
        Gtk::Application::create("fr.sorvenia.Navigateur", Gio::Application::Flags::HANDLES_OPEN);
    // Both outlive the delegate, so the windows go before the account and relay they call.
    CompteWebkit compte([]() -> FabriqueVues& { return Moteur::partage().fabrique(); }, std::chrono::seconds(10),
                        std::chrono::seconds(15), [] { return MoteurWebkit::de(Moteur::partage().plateforme()).session(); });
    // The engine is reached only once the proxy changes: start-up creates it first.
    RelaisWebkit relais([] { return MoteurWebkit::de(Moteur::partage().plateforme()).session(); });
    Delegue delegue(application,
                    Delegue::Lancement{
                        [](Fenetres& fenetres) -> FabriqueVues& {
                            auto& moteur = Moteur::partage();
                            moteur.destinataires([&fenetres] {
                                const auto& toutes = fenetres.toutes();
                                return std::vector<DestinatairePont*>(toutes.begin(), toutes.end());
                            });
                            return moteur.fabrique();
                        },
                        Reglages::partages(),
                        horlogeSysteme(),
                        applicationsBureau(),
                        [](const std::string& u, const std::string& ti) { Historique::ajouter(u, ti); },
                        [](const std::string& nom) { return destinationTelechargement(nom); },
                        [] { MiseAJour::chercher(true, [](const std::string&) {}); },
                        ActionsPages{
                            [] { Moteur::partage().majScripts(); },
                            [] { Moteur::partage().majBloqueur(); },
                            [] { Moteur::partage().majApparence(); },
                            [](bool cookies, bool caches, std::function<void()> fin) {
                                Moteur::partage().effacerDonnees(cookies, caches, std::move(fin));
                            },
                            [](std::function<void(const std::string&)> fin) {
                                MiseAJour::chercher(false, std::move(fin));
                            },
                            [] {
                                return EtatMiseAJour{versionDuNavigateur(), MiseAJour::installable(),
                                                     MiseAJour::prete()};
                            },
                            devenirNavigateurParDefaut,
                        },
                        // A service address that cannot be used leaves the account features off.
                        Service::disponible() ? &compte : nullptr,
                        &relais,
                        [] { MiseAJour::nettoyer(); },
                        [] { MiseAJour::remplacerEnPartant(false); },
                    });
    // The staged version is announced on the oldest window; restarting quits the normal way.
    MiseAJour::quandPrete([&delegue, application](const std::string& version) {
        annoncerVersionPrete(delegue.fenetres(), version, [application] {
            MiseAJour::remplacerEnPartant(true);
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
    MiseAJour::quandPrete({});
    return 0;
}
