#include "support/banc_fenetres.hpp"

#include <gtkmm/init.h>

#include "platform/applications.hpp"
#include "platform/horloge_glib.hpp"
#include "settings/da.hpp"

namespace sorvenia::test {
using namespace std::chrono_literals;

BancFenetres::BancFenetres() : studio_(applicationsBureau(), horlogeSysteme()) {
    Gtk::init_gtkmm_internals();
}

BancFenetres::~BancFenetres() {
    fenetres_.detruireToutes();
    laisserTourner(100ms);
    // The accent is the palette's, shared by every window of the process.
    DA::accent("#e5384a");
}

Moteur& BancFenetres::moteur() {
    if (!moteur_) {
        moteur_ = std::make_unique<Moteur>(reglages(), chemins(), [this] {
            const auto& t = fenetres_.toutes();
            return std::vector<DestinatairePont*>(t.begin(), t.end());
        });
    }
    return *moteur_;
}

Services BancFenetres::services(Reglages& r) {
    Services s{moteur().fabrique(), r, horlogeSysteme(), studio_, historique(), chemins().fichiers, {}, {}};
    s.pages.majScripts = [this] { moteur().majScripts(); };
    return s;
}

Fenetre& BancFenetres::ouvrir(const std::vector<std::string>& adresses, const Services& s) {
    auto& f = fenetres_.creer(adresses, s);
    f.present();
    return f;
}

}  // namespace sorvenia::test
