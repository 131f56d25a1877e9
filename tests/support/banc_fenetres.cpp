/*
 * Gives tests real browser windows around one engine that is created on first use. `services`
 * gathers what a window needs and reaches that engine through `moteur`, `ouvrir` turns the bundle
 * into a shown window, and the engine's page bridge asks `fenetres_` for its recipients.
 */
#include "support/banc_fenetres.hpp"

#include <gtkmm/init.h>

#include "platform/applications.hpp"
#include "platform/horloge_glib.hpp"

namespace sorvenia::test {
using namespace std::chrono_literals;

BancFenetres::BancFenetres() : studio_(applicationsBureau(), horlogeSysteme()) {
    Gtk::init_gtkmm_internals();
}

BancFenetres::~BancFenetres() {
    // Members are destroyed in reverse order, so `moteur_` would go before `fenetres_`. Closing
    // the windows here, then turning the loop, lets their pending work run while the engine still
    // exists.
    fenetres_.detruireToutes();
    laisserTourner(100ms);
}

Moteur& BancFenetres::moteur() {
    if (!moteur_) {
        moteur_ = std::make_unique<Moteur>(reglages(), chemins(), [this] {
            // Read at each call, so windows opened after the engine was made are reached too.
            const auto& t = fenetres_.toutes();
            return std::vector<DestinatairePont*>(t.begin(), t.end());
        });
    }
    return *moteur_;
}

Services BancFenetres::services(Reglages& r, Synchronisation* synchro, ConnexionVpn* vpn) {
    Services s{moteur().fabrique(), r, horlogeSysteme(), studio_, historique(), chemins().fichiers, {}, {}};
    s.pages.majScripts = [this] { moteur().majScripts(); };
    s.pages.effacerDonnees = [this](bool cookies, bool caches, std::chrono::microseconds periode,
                                    std::function<void()> fin) {
        donneesEffacees_.push_back({cookies, caches, periode});
        moteur().effacerDonnees(cookies, caches, periode, std::move(fin));
    };
    s.synchro = synchro;
    s.vpn = vpn;
    s.repli = &moteur().repliHttp();  // the windows' typed addresses fall back in its views
    // One for the settings, as the application has one: windows sharing them hear each other.
    auto& commandes = commandes_[{&r, synchro, vpn}];
    // The key compares addresses, not contents: another `Reglages` object with equal values gets
    // its own commands.
    if (!commandes) {
        commandes = std::make_unique<CommandesPages>(CommandesPages::Dependances{
            r, historique(), horlogeSysteme(), chemins().fichiers, s.pages, vpn, synchro});
    }
    s.commandes = commandes.get();
    return s;
}

Fenetre& BancFenetres::ouvrir(const std::vector<std::string>& adresses, const Services& s) {
    auto& f = fenetres_.creer(adresses, s);
    f.present();
    return f;
}

}  // namespace sorvenia::test
