// A real window with fake web views: a page's permission request is its tab's own bar, shown
// only while the tab is active and never over the whole page, answered exactly once by the
// user, by a remembered choice, or as refused when its tab closes or its page is left.

#include <gtkmm/button.h>

#include "app/banc_application.hpp"
#include "settings/permissions_sites.hpp"
#include "support/bureau_notifications.hpp"

namespace sorvenia::test {
namespace {

using G = GenrePermission;

class PermissionsGui : public BancApplication {
public:
    Fenetre& ouvrir(const std::vector<std::string>& adresses) { return seuleFenetre(adresses); }
    static std::optional<DemandesPermission::Apercu> apercu(Fenetre& f) { return f.permissions().apercu(); }
};

TEST_F(PermissionsGui, LaDemandeAppartientASonOnglet) {
    auto& f = ouvrir({"http://127.0.0.1:8080/appel", "https://b.test/"});
    auto& a = vue(onglet(f, 0));
    a.visiter("http://127.0.0.1:8080/appel", "Appel");
    auto camera = a.demanderPermission({G::camera, G::micro});  // its tab is in the background
    EXPECT_EQ(camera->appels, 0);
    EXPECT_EQ(f.permissions().enAttente(), 1u);
    EXPECT_EQ(apercu(f), std::nullopt);
    EXPECT_FALSE(f.permissions().barre().get_visible());

    f.onglets().activer(onglet(f, 0));
    auto& barre = f.permissions().barre();
    attendre([&] { return barre.get_height() > 0; });
    ASSERT_TRUE(apercu(f));
    EXPECT_EQ(apercu(f)->texte, "127.0.0.1:8080 veut utiliser ta caméra et ton micro.");
    EXPECT_TRUE(apercu(f)->montre);
    // A bar over the page's top, not a veil: the rest of the page stays in reach.
    EXPECT_GT(barre.get_height(), 0);
    EXPECT_LT(barre.get_height(), f.zone().get_height() / 3);
    EXPECT_TRUE(a.widget()->get_visible());
    EXPECT_EQ(camera->appels, 0);  // neither allowed nor refused yet

    f.onglets().activer(onglet(f, 1));
    laisser();
    EXPECT_EQ(apercu(f), std::nullopt);
    EXPECT_FALSE(barre.get_visible());
    f.onglets().activer(onglet(f, 0));
    laisser();
    ASSERT_TRUE(apercu(f));

    // "Autoriser", pressed as the user does; the one answer the page gets.
    Gtk::Button* autoriser = nullptr;
    for (auto* w = barre.get_first_child(); w; w = w->get_next_sibling()) {
        auto* b = dynamic_cast<Gtk::Button*>(w);
        if (b && b->get_label() == "Autoriser") autoriser = b;
    }
    ASSERT_NE(autoriser, nullptr);
    autoriser->activate();  // pressed, then released a moment later
    attendre([&] { return camera->appels > 0; });
    EXPECT_EQ(camera->appels, 1);
    EXPECT_EQ(camera->confirme, true);
    EXPECT_EQ(apercu(f), std::nullopt);
    EXPECT_FALSE(barre.get_visible());
    f.permissions().repondre(false);  // nothing left: nobody answered twice
    EXPECT_EQ(camera->appels, 1);
    // Not remembered: the next request asks again.
    auto encore = a.demanderPermission({G::camera, G::micro});
    EXPECT_EQ(encore->appels, 0);
    f.permissions().repondre(false);
    EXPECT_EQ(encore->confirme, false);
    EXPECT_TRUE(profil.permissions().liste().empty());
}

TEST_F(PermissionsGui, UnChoixRetenuRepondSansQuestion) {
    auto& f = ouvrir({"https://a.test/"});
    auto& a = vue(onglet(f, 0));
    a.visiter("https://a.test/carte", "Carte");
    ASSERT_TRUE(a.etatPermission);
    EXPECT_EQ(a.etatPermission(G::position), std::nullopt);  // it would be asked
    auto position = a.demanderPermission({G::position});
    f.permissions().repondre(false, /*retenir=*/true);
    EXPECT_EQ(a.etatPermission(G::position), false);
    EXPECT_EQ(position->confirme, false);
    EXPECT_EQ(profil.permissions().choix("https://a.test", G::position), false);
    // Every window of the run, and the next start, read the same file.
    EXPECT_EQ(PermissionsSites(profil.chemins().dossier / "permissions.json").choix("https://a.test", G::position),
              false);
    auto encore = a.demanderPermission({G::position});
    EXPECT_EQ(encore->appels, 1);
    EXPECT_EQ(encore->confirme, false);
    EXPECT_EQ(apercu(f), std::nullopt);
    auto& autre = delegue.nouvelleFenetre({"https://a.test/"});
    auto& b = vue(onglet(autre, 0));
    b.visiter("https://a.test/", "A");
    EXPECT_EQ(b.demanderPermission({G::position})->confirme, false);
    profil.permissions().retirer("https://a.test", G::position);  // as the settings page does
    auto apres = b.demanderPermission({G::position});
    EXPECT_EQ(apres->appels, 0);
    EXPECT_TRUE(autre.permissions().apercu());
}

// Closing the tab, loading another page in it, or closing the window refuses what it asked.
TEST_F(PermissionsGui, PartirRefuseCeQuiAttend) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/", "https://c.test/"});
    for (std::size_t i = 0; i < 3; ++i) vue(onglet(f, i)).visiter(std::string("https://") + char('a' + i) + ".test/", "");
    auto a = vue(onglet(f, 0)).demanderPermission({G::notifications});
    auto b = vue(onglet(f, 1)).demanderPermission({G::camera});
    auto c = vue(onglet(f, 2)).demanderPermission({G::ecran});
    ASSERT_TRUE(apercu(f));  // the active tab's

    f.onglets().fermer(onglet(f, 2));
    laisser();
    EXPECT_EQ(c->appels, 1);
    EXPECT_EQ(c->confirme, false);
    EXPECT_EQ(b->appels, 0);

    vue(onglet(f, 1)).demarrerChargement("https://ailleurs.test/");
    EXPECT_EQ(b->appels, 1);
    EXPECT_EQ(b->confirme, false);
    EXPECT_EQ(a->appels, 0);

    f.fermerFenetre();
    fenetres().viderCorbeille();
    EXPECT_EQ(a->appels, 1);
    EXPECT_EQ(a->confirme, false);
}

// The browser's own pages never get a prompt, and a page cannot stack up prompts.
TEST_F(PermissionsGui, PagesInternesEtPagesInsistantes) {
    auto& f = ouvrir({"https://a.test/"});
    auto& a = vue(onglet(f, 0));
    a.visiter(Fenetre::pageParametres, "Réglages");
    auto interne = a.demanderPermission({G::camera});
    EXPECT_EQ(interne->appels, 1);
    EXPECT_EQ(interne->confirme, false);
    EXPECT_EQ(apercu(f), std::nullopt);

    a.visiter("https://a.test/", "A");
    std::vector<std::shared_ptr<Reponses>> r;
    for (int i = 0; i < 10; ++i) r.push_back(a.demanderPermission({G::pointeur}));
    EXPECT_EQ(f.permissions().enAttente(), AttentePermissions::kMaxParPage);
    EXPECT_EQ(r.back()->confirme, false);
    for (std::size_t i = 0; i < AttentePermissions::kMaxParPage; ++i) {
        EXPECT_TRUE(apercu(f));
        f.permissions().repondre(true);
    }
    for (const auto& x : r) EXPECT_EQ(x->appels, 1);
}

// Notifications reach the desktop only for a site allowed to send them; a tab that films
// shows it in the strip.
TEST_F(PermissionsGui, NotificationsEtCapture) {
    BureauNotifications bureau;
    auto& f = ouvrir({"https://a.test/"});
    auto& a = vue(onglet(f, 0));
    a.visiter("https://a.test/", "A");
    EXPECT_FALSE(a.notifier("Bonjour"));
    auto n = a.demanderPermission({G::notifications});
    f.permissions().repondre(true);  // for this page only
    EXPECT_TRUE(a.notifier("Bonjour", "Un message."));
    a.visiter("https://a.test/autre", "A");
    EXPECT_FALSE(a.notifier("Bonjour"));
    profil.permissions().retenir("https://a.test", G::notifications, true);
    EXPECT_TRUE(a.notifier("Bonjour"));
    profil.permissions().retirer("https://a.test", G::notifications);
    EXPECT_FALSE(a.notifier("Bonjour"));
    EXPECT_EQ(f.permissions().notificationsMontrees(), 2);
    ASSERT_TRUE(attendre([&] { return bureau.recues().size() == 2; }));
    EXPECT_EQ(bureau.recues()[0].titre, "Bonjour");
    EXPECT_EQ(bureau.recues()[0].corps, "Un message.\na.test");  // the site named
    EXPECT_EQ(bureau.recues()[1].corps, "a.test");

    EXPECT_FALSE(f.bandeau().lire().at(0).capture);
    a.poserCapture(true);
    EXPECT_TRUE(f.bandeau().lire().at(0).capture);
    a.poserCapture(false);
    EXPECT_FALSE(f.bandeau().lire().at(0).capture);
}

// A click on a notification on the desktop shows its tab, in its own window, and the page
// hears it; a notification of a tab closed since leads nowhere.
TEST_F(PermissionsGui, CliquerUneNotificationMontreSonOnglet) {
    BureauNotifications bureau;
    profil.permissions().retenir("https://a.test", G::notifications, true);
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    auto& a = vue(onglet(f, 0));
    a.visiter("https://a.test/", "A");
    f.onglets().activer(onglet(f, 1));
    auto& autre = delegue.nouvelleFenetre({"https://c.test/"});
    ASSERT_TRUE(a.notifier("Bonjour"));
    ASSERT_TRUE(attendre([&] { return bureau.recues().size() == 1; }));
    EXPECT_TRUE(bureau.recues()[0].cliquable);
    // The other window's own notifications do not take the same place on the desktop.
    auto& c = vue(onglet(autre, 0));
    c.visiter("https://a.test/c", "C");
    ASSERT_TRUE(c.notifier("Autre"));
    ASSERT_TRUE(attendre([&] { return bureau.recues().size() == 2; }));

    bureau.cliquer(0);
    ASSERT_TRUE(attendre([&] { return a.clics == 1; }));
    EXPECT_EQ(f.onglets().actif(), &onglet(f, 0));
    EXPECT_EQ(c.clics, 0);
    bureau.cliquer(0);  // once only
    bureau.cliquer(1);
    ASSERT_TRUE(attendre([&] { return c.clics == 1; }));
    EXPECT_EQ(a.clics, 1);

    ASSERT_TRUE(a.notifier("Encore"));
    ASSERT_TRUE(attendre([&] { return bureau.recues().size() == 3; }));
    f.onglets().activer(onglet(f, 1));
    f.onglets().fermer(onglet(f, 0));
    bureau.cliquer(2);
    ASSERT_TRUE(c.notifier("Témoin"));  // a round trip on the bus after the click
    ASSERT_TRUE(attendre([&] { return bureau.recues().size() == 4; }));
    EXPECT_EQ(f.onglets().decrire(), "0*");
}

}  // namespace
}  // namespace sorvenia::test
