// The downloads panel on the real engine, against a server that answers slowly: progress
// shows while it runs, a cancel leaves nothing behind and a retry starts it again, a cut
// connection is a failure offered again, the file manager is asked over the session bus,
// and the list is there for the next run.

#include <filesystem>
#include <fstream>

#include <gio/gio.h>

#include "engine/logique/telechargements.hpp"
#include "platform/horloge_glib.hpp"
#include "support/banc_fenetres.hpp"
#include "window/fichiers_bureau.hpp"
#include "window/logique/liste_telechargements.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Drives real downloads from a slow local server into a ListeTelechargements saved as JSON, and
// checks what the window makes of it: the ring, the panel's lines and buttons, the bubble. The
// fixture owns the list and lends it to the window, so the window has to close first. Tests start
// a download by running script in the page, then wait for the list's state before they read the
// widgets. A small D-Bus service plays the file manager for the test that asks for one.
constexpr std::size_t kTaille = 600 * 1000;

// Stands in for the desktop's file manager on the test's own session bus: records the
// addresses it is asked to show.
class GestionnaireFichiers {
public:
    // Without a session bus the constructor stops here with pret still false, so the test that
    // waits on it fails with its own message. The callbacks keep this as their user data, so the
    // object must stay at one address while it is registered.
    GestionnaireFichiers() {
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!bus_) return;
        static const char xml[] =
            "<node><interface name='org.freedesktop.FileManager1'>"
            "<method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
            "</interface></node>";
        noeud_ = g_dbus_node_info_new_for_xml(xml, nullptr);
        static const GDBusInterfaceVTable table = {
            [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* methode, GVariant* parametres,
               GDBusMethodInvocation* invocation, gpointer donnee) {
                auto* self = static_cast<GestionnaireFichiers*>(donnee);
                if (g_strcmp0(methode, "ShowItems") == 0) {
                    GVariantIter* iter = nullptr;
                    const gchar* demarrage = nullptr;
                    // The format allocates an iterator for the address array, freed below, and
                    // lends the second string from parametres. The addresses are borrowed too, so
                    // emplace_back copies each one before the call's parameters go away.
                    g_variant_get(parametres, "(as&s)", &iter, &demarrage);
                    const gchar* uri = nullptr;
                    while (g_variant_iter_loop(iter, "&s", &uri)) self->montres.emplace_back(uri);
                    g_variant_iter_free(iter);
                }
                // ShowItems returns nothing, but the caller still gets an empty reply: without one
                // it would wait until its call timed out.
                g_dbus_method_invocation_return_value(invocation, nullptr);
            },
            nullptr, nullptr, {}};
        // The object is registered before the name is asked for, so a caller that finds the name
        // also finds an object to answer it.
        objet_ = g_dbus_connection_register_object(bus_, "/org/freedesktop/FileManager1", noeud_->interfaces[0],
                                                   &table, this, nullptr, nullptr);
        nom_ = g_bus_own_name_on_connection(bus_, "org.freedesktop.FileManager1", G_BUS_NAME_OWNER_FLAGS_NONE,
                                            [](GDBusConnection*, const gchar*, gpointer d) {
                                                // Runs from the main loop once the bus has granted
                                                // the name, not during the constructor. A test has
                                                // to keep the loop turning until then.
                                                static_cast<GestionnaireFichiers*>(d)->pret = true;
                                            },
                                            nullptr, this, nullptr);
    }
    // Undoes the steps in reverse. The name and the object go first because their callbacks point
    // at this instance. An id of 0 or a null pointer means that step was not reached.
    ~GestionnaireFichiers() {
        if (nom_) g_bus_unown_name(nom_);
        if (objet_) g_dbus_connection_unregister_object(bus_, objet_);
        if (noeud_) g_dbus_node_info_unref(noeud_);
        if (bus_) g_object_unref(bus_);
    }
    // Every address received, in order and with repeats, so a test can tell one request from two.
    std::vector<std::string> montres;
    bool pret = false;

private:
    GDBusConnection* bus_ = nullptr;
    GDBusNodeInfo* noeud_ = nullptr;
    guint objet_ = 0, nom_ = 0;
};

class PanneauTelechargementsE2e : public test::BancFenetres {
protected:
    // The attachment header makes the engine download the file instead of showing it, and gives
    // the name the panel is expected to show.
    PanneauTelechargementsE2e() {
        const auto piece = [](const std::string& nom) {
            return std::vector<std::pair<std::string, std::string>>{
                {"Content-Disposition", "attachment; filename=\"" + nom + "\""}};
        };
        // About 3 s: long enough to be seen running and cancelled.
        serveur_.lente("/lent.bin", "application/octet-stream", kTaille, 10000, 50ms, std::nullopt, piece("lent.bin"));
        // Cut after 100000 of the 600000 bytes: ten steps of 10000 bytes, 20 ms apart, so it fails
        // after about 0.2 s.
        serveur_.lente("/coupe.bin", "application/octet-stream", kTaille, 10000, 20ms, 100000, piece("coupe.bin"));
        serveur_.page("/liens.html", "text/html",
                      "<title>Liens</title><a id=lent href='/lent.bin'>l</a><a id=coupe href='/coupe.bin'>c</a>");
        liste_ = std::make_unique<ListeTelechargements>(horlogeSysteme(), fichier());
    }
    // Windows hold the raw pointer given in fenetre(). liste_ belongs to this class and would be
    // destroyed before the base's members, so the windows are closed here, while the list still
    // exists.
    ~PanneauTelechargementsE2e() override {
        for (auto* f : fenetres_.toutes()) f->fermerFenetre();
        fenetres_.viderCorbeille();
    }
    fs::path fichier() const { return application() / "telechargements.json"; }
    // Plugs the fixture's list and the real afficherDansDossier into a copy of the services. It
    // then waits for the title "Liens", since the tests' scripts look up the links by id and need
    // the page in place.
    Fenetre& fenetre() {
        Services s = services();
        s.telechargements = liste_.get();
        s.afficherFichier = [](const fs::path& p) { afficherDansDossier(p); };
        auto& f = ouvrir({serveur_.adresse("/liens.html")}, s);
        attendre([&] { auto& o = *f.onglets().onglets()[0]; return o.vue && !o.charge && o.titre == "Liens"; });
        return f;
    }
    // Null while the list is empty, which is why waits test it before reading a field. Tests copy
    // the id and path out, then find the entry again by id.
    const EntreeTelechargement* premiere() const {
        return liste_->entrees().empty() ? nullptr : &liste_->entrees().front();
    }
    // The assertion needs a function returning void. On a null button it records the failure and
    // leaves this helper only, without touching the button.
    static void presser(Gtk::Button* b) {
        ASSERT_NE(b, nullptr);
        b->activate();
    }
    // True when none of the three names a download may use exists: the final file, its partial
    // file and the partial's temporary. symlink_status does not follow links, so even a dangling
    // link counts as something left.
    static bool rien(const fs::path& chemin) {
        std::error_code e;
        return !fs::exists(fs::symlink_status(chemin, e)) && !fs::exists(fs::symlink_status(cheminPartiel(chemin), e)) &&
               !fs::exists(fs::symlink_status(cheminPartiel(chemin).string() + kSuffixeTemporaire, e));
    }
    std::unique_ptr<ListeTelechargements> liste_;
};

TEST_F(PanneauTelechargementsE2e, LentMontreSaProgressionSAnnuleSansTraceEtSeReessaie) {
    auto& f = fenetre();
    auto& o = *f.onglets().onglets()[0];
    auto* bouton = f.bouton("telechargements");
    EXPECT_FALSE(bouton->get_visible());
    evaluer(*o.vue, "document.getElementById('lent').click(); 0");
    // Waiting for the first bytes, not just for the entry, means the transfer has really begun
    // before total, button and ring are read.
    ASSERT_TRUE(attendre([&] { return premiere() && premiere()->recus > 0; }, 20s));
    const auto id = premiere()->id;
    const fs::path chemin = premiere()->chemin;
    EXPECT_EQ(chemin.filename(), "lent.bin");
    EXPECT_EQ(premiere()->total, kTaille);
    EXPECT_TRUE(bouton->get_visible());
    EXPECT_TRUE(f.anneauTelechargements().enCours());

    f.ouvrirTelechargements();
    auto& p = *f.panneauTelechargements();
    ASSERT_EQ(p.ids(), std::vector<std::uint64_t>{id});
    EXPECT_EQ(p.nom(id), "lent.bin");
    // Moving: the ring and the bar follow, the line says how far.
    ASSERT_TRUE(attendre([&] {
        // The fraction is empty when there is none to show, so it is tested before use. Above 0.1
        // means more than 60000 of the 600000 bytes.
        const auto r = f.anneauTelechargements().fraction();
        return r && *r > 0.1 && p.barre(id) && *p.barre(id) > 0.1 && p.detail(id).find("restante") != std::string::npos;
    }, 20s)) << p.detail(id);
    EXPECT_NE(p.detail(id).find(" sur 600 Ko — "), std::string::npos) << p.detail(id);
    EXPECT_NE(p.detail(id).find("Ko/s"), std::string::npos) << p.detail(id);
    // Proves the texts above were read during the transfer; a finished download would make the
    // cancel below meaningless.
    EXPECT_LT(premiere()->recus, kTaille);

    presser(p.action(id, "Annuler"));
    ASSERT_TRUE(attendre([&] { return liste_->entree(id)->etat == EtatTelechargement::annule; }));
    EXPECT_EQ(p.detail(id), "Annulé.");
    // The state changes first; the files and the tab's own count of downloads may follow later, so
    // they get a wait of their own.
    EXPECT_TRUE(attendre([&] { return rien(chemin) && o.telechargements == 0; }, 10s));
    EXPECT_FALSE(f.anneauTelechargements().enCours());

    // Retried from the panel: the same entry runs again and ends whole.
    presser(p.action(id, "Réessayer"));
    // Seeing the entry run again before it ends shows that the retry started a new transfer under
    // the same id.
    ASSERT_TRUE(attendre([&] { return liste_->entree(id) && liste_->entree(id)->etat == EtatTelechargement::enCours; }));
    ASSERT_TRUE(attendre([&] { return liste_->entree(id)->etat == EtatTelechargement::fini; }, 30s));
    EXPECT_EQ(liste_->entrees().size(), 1u);
    EXPECT_EQ(fs::file_size(chemin), kTaille);
    EXPECT_TRUE(attendre([&] { return p.detail(id) == "600 Ko — 127.0.0.1"; })) << p.detail(id);
    EXPECT_TRUE(p.action(id, "Ouvrir") && p.action(id, "Afficher dans le dossier") && p.action(id, "Retirer de la liste"));
    EXPECT_EQ(f.bulle().etat().texte(), "Téléchargement terminé, dans Téléchargements.");
    EXPECT_EQ(f.bulle().etat().action(), "Afficher");

    // Gone from the disk: said so.
    fs::remove(chemin);
    // The file was removed behind the panel's back, so the test asks for the refresh that looks at
    // the disk again.
    p.actualiser();
    EXPECT_EQ(p.detail(id), "Fichier supprimé.");
    presser(p.action(id, "Retirer de la liste"));
    EXPECT_TRUE(attendre([&] { return liste_->entrees().empty() && p.ids().empty(); }));
}

TEST_F(PanneauTelechargementsE2e, ConnexionCoupeeEstUnEchecQueLaBulleOffreDeReessayer) {
    auto& f = fenetre();
    auto& o = *f.onglets().onglets()[0];
    evaluer(*o.vue, "document.getElementById('coupe').click(); 0");
    // Any end stops this wait, so a wrong outcome shows in the checks below instead of as a
    // timeout.
    ASSERT_TRUE(attendre([&] { return premiere() && premiere()->etat != EtatTelechargement::enCours; }, 30s));
    const auto id = premiere()->id;
    const fs::path chemin = premiere()->chemin;
    EXPECT_EQ(premiere()->etat, EtatTelechargement::echoue);
    EXPECT_EQ(premiere()->raison, RaisonEchec::reseau);
    EXPECT_TRUE(attendre([&] { return rien(chemin); }, 10s));
    EXPECT_EQ(f.bulle().etat().texte(), "Échec du téléchargement de coupe.bin.");
    EXPECT_EQ(f.bulle().etat().action(), "Réessayer");
    f.ouvrirTelechargements();
    auto& p = *f.panneauTelechargements();
    EXPECT_EQ(p.detail(id), "Échec : connexion interrompue.");
    EXPECT_TRUE(p.action(id, "Réessayer"));
    // action gives null for a button the entry does not offer: a failed download has nothing to
    // open.
    EXPECT_FALSE(p.action(id, "Ouvrir"));

    // The bubble's button downloads it again, from the same tab: cut again, at the same place.
    const auto zone = f.bulle().zoneAction();
    f.bulle().pression(zone.milieuX(), zone.milieuY());
    // The entry is already echoue from the first run. Without seeing enCours first, the next wait
    // would succeed at once and prove nothing.
    ASSERT_TRUE(attendre([&] { return liste_->entree(id)->etat == EtatTelechargement::enCours; }, 10s));
    EXPECT_TRUE(attendre([&] { return liste_->entree(id)->etat == EtatTelechargement::echoue; }, 30s));
    EXPECT_EQ(liste_->entrees().size(), 1u);
}

TEST_F(PanneauTelechargementsE2e, AfficherDansLeDossierDemandeAuGestionnaireDeFichiers) {
    GestionnaireFichiers gestionnaire;
    // The wait runs the main loop that delivers the name. It must succeed before the panel's
    // button is pressed, or the request could not reach this object.
    ASSERT_TRUE(attendre([&] { return gestionnaire.pret; })) << "no session bus";
    serveur_.page("/petit.bin", "application/octet-stream", std::string(2000, 'p'),
                  {{"Content-Disposition", "attachment; filename=\"petit.bin\""}});
    auto& f = fenetre();
    auto& o = *f.onglets().onglets()[0];
    evaluer(*o.vue, "location.href = '/petit.bin'; 0");
    ASSERT_TRUE(attendre([&] { return premiere() && premiere()->etat == EtatTelechargement::fini; }, 20s));
    const auto id = premiere()->id;
    f.ouvrirTelechargements();
    presser(f.panneauTelechargements()->action(id, "Afficher dans le dossier"));
    ChaineG uri(g_filename_to_uri(premiere()->chemin.c_str(), nullptr, nullptr));
    ASSERT_TRUE(attendre([&] { return !gestionnaire.montres.empty(); }));
    // Compares the whole list: exactly one request, for exactly this file, written as a URI the
    // way GLib encodes it.
    EXPECT_EQ(gestionnaire.montres, std::vector<std::string>{uri.get()});

    // Kept for the next run, as the profile reads it.
    liste_.reset();
    // A new list on the same path can only know the entry from the file, so the id, state and size
    // checked below have been through the disk.
    ListeTelechargements relue(horlogeSysteme(), fichier());
    ASSERT_EQ(relue.entrees().size(), 1u);
    EXPECT_EQ(relue.entrees()[0].id, id);
    EXPECT_EQ(relue.entrees()[0].etat, EtatTelechargement::fini);
    // A Ko here is 1000 bytes: the 2000 bytes served read "2,0 Ko", as 600000 read "600 Ko" in the
    // first test.
    EXPECT_EQ(relue.ligne(relue.entrees()[0]).detail, "2,0 Ko — 127.0.0.1");
}

}  // namespace
}  // namespace sorvenia
