// The application: start-up order, addresses from the desktop, the active window, quitting,
// the update timer, and every menu shortcut pressed on a real window, with a page that lets
// its keys pass and with one that keeps them.

#include <map>
#include <memory>
#include <sstream>

#include <csignal>
#include <filesystem>
#include <thread>

#include <glibmm/main.h>
#include <giomm/init.h>
#include <gtkmm/aboutdialog.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/settings.h>
#include <nlohmann/json.hpp>

#include "app/banc_application.hpp"
#include "app/menu.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Delegue_ = BancApplication;

// Builds the value the tests store under "Session": an array of objects holding "Url" and "Titre",
// in tab order. The title simply repeats the address, since the tests that use it compare
// addresses.
nlohmann::json sessionSauvee(const std::vector<std::string>& urls) {
    auto s = nlohmann::json::array();
    for (const auto& u : urls) s.push_back({{"Url", u}, {"Titre", u}});
    return s;
}

// Start-up has two halves. Registering the application emits its start-up signal, which creates
// the engine, the menu bar and the dark theme setting but no window. terminerLancement() then
// opens the first window and makes the delegate ready. The accent is stored before either half, so
// that the first window can be built with it.
TEST_F(Delegue_, DemarrageDansLOrdre) {
    reglages().poser("Accent", "#3a7bd5");
    application->register_application();
    EXPECT_EQ(moteursCrees, 1);
    EXPECT_TRUE(fenetres().toutes().empty());  // no window before the launch ends
    EXPECT_FALSE(delegue.pret());
    EXPECT_TRUE(application->get_menubar());
    EXPECT_TRUE(Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme().get_value());

    delegue.terminerLancement();
    EXPECT_TRUE(delegue.pret());
    ASSERT_EQ(fenetres().toutes().size(), 1u);
    EXPECT_EQ(urls(*fenetres().toutes()[0]), std::vector<std::string>{Fenetre::accueil});
    EXPECT_EQ(fenetres().toutes()[0]->get_application(), application);
    // The saved accent colours the first window.
    EXPECT_EQ(fenetres().toutes()[0]->bandeau().teintes.braise, (Couleur{0x3a, 0x7b, 0xd5}));
}

TEST_F(Delegue_, LienRecuAvantLaFinDuLancementSansSession) {
    reglages().poser("Session", sessionSauvee({"https://ancien.test/"}));
    application->register_application();
    delegue.ouvrirAdresses({"https://lien.test/page"});
    EXPECT_TRUE(fenetres().toutes().empty());
    delegue.terminerLancement();
    ASSERT_EQ(fenetres().toutes().size(), 1u);
    EXPECT_EQ(urls(*fenetres().toutes()[0]), std::vector<std::string>{"https://lien.test/page"});
}

// The first window, as the application object opens it, follows "ReprendreSession"; a new
// window from the menu reopens the last saved set the same way.
TEST_F(Delegue_, LaPremiereFenetreEtLaNouvelleFenetreSuiventLaReprise) {
    struct Cas {
        bool reprendre;
        std::vector<std::string> attendues;
    };
    const Cas cas[] = {
        {true, {"https://ancien.test/", "https://autre.test/"}},
        {false, {Fenetre::accueil}},
    };
    for (const auto& c : cas) {
        // The session is written again for each case because the first window of the previous case
        // saved its own tabs into these same settings when it closed. Without this line the second
        // case would start from three addresses instead of two.
        reglages().poser("Session", sessionSauvee({"https://ancien.test/", "https://autre.test/"}));
        reglages().poser("ReprendreSession", c.reprendre);
        // Each case needs an application that has not started yet, under an identifier of its own.
        // The fixture's own application stays unregistered here, and only its settings, history,
        // clock and view factory are shared.
        auto app = Gtk::Application::create(identifiant(), Gio::Application::Flags::NON_UNIQUE);
        Delegue d(app, Delegue::Lancement{[this](Fenetres&) -> FabriqueVues& { return fabrique; },
                                          reglages(), profil.historique(), {}, horloge, applications, {}, {}, {}});
        app->register_application();
        app->activate();  // launched without addresses
        ASSERT_EQ(d.fenetres().toutes().size(), 1u);
        auto& premiere = *d.fenetres().toutes()[0];
        EXPECT_EQ(urls(premiere), c.attendues) << c.reprendre;

        // The first window saves its own set when it closes; "Nouvelle fenêtre" brings it back.
        premiere.onglets().ouvrir("https://nouveau.test/");
        premiere.fermerFenetre();
        app->activate_action("menuNouvelleFenetre");
        ASSERT_EQ(d.fenetres().toutes().size(), 1u);
        // With resuming on, the saved pair plus the tab opened above gives three addresses, in
        // that order. With resuming off, the set saved at closing is ignored and the new window
        // shows the welcome page alone, as the first one did.
        auto attendues = c.attendues;
        if (c.reprendre) {
            attendues.push_back("https://nouveau.test/");
        } else {
            attendues = {Fenetre::accueil};
        }
        EXPECT_EQ(urls(*d.fenetres().toutes()[0]), attendues) << c.reprendre;
        // The delegate and its application go out of scope at the end of this turn. Quitting and
        // then turning the main loop lets pending work run while both still exist, before the next
        // case creates its own pair.
        d.quitter();
        laisser();
    }
}

// Each application has its own windows: one that is gone hears nothing of another's.
TEST_F(Delegue_, UnDelegueDisparuNEntendPlusRien) {
    {
        // The inner scope matters: this delegate is destroyed before the fixture's application
        // starts. The title change and the closing further down then raise notifications that a
        // handler left behind by it would receive on a destroyed object.
        auto app = Gtk::Application::create(identifiant(), Gio::Application::Flags::NON_UNIQUE);
        Delegue autre(app, Delegue::Lancement{[this](Fenetres&) -> FabriqueVues& { return fabrique; },
                                              reglages(), profil.historique(), {}, horloge, applications, {}, {}, {}});
        app->register_application();
        app->activate();
        ASSERT_EQ(autre.fenetres().toutes().size(), 1u);
        autre.quitter();
    }
    lancer();
    auto& f = delegue.nouvelleFenetre({"https://b.test/"});
    BancApplication::vue(onglet(f, 0)).poserTitre("Page B");
    f.fermerFenetre();
    EXPECT_EQ(fenetres().toutes().size(), 1u);
}

TEST_F(Delegue_, AdressesRecuesVontALaPlusAncienneFenetre) {
    lancer();
    auto& deuxieme = delegue.nouvelleFenetre({"https://b.test/"});
    delegue.nouvelleFenetre({"https://c.test/"});
    EntreesX11 x;
    x.focaliser(deuxieme);
    delegue.ouvrirAdresses({"https://un.test/", "deux.test"});
    auto& premiere = *fenetres().toutes()[0];
    EXPECT_EQ(urls(premiere), (std::vector<std::string>{Fenetre::accueil, "https://un.test/",
                                                         "https://deux.test"}));
    EXPECT_EQ(premiere.onglets().decrire(), "0 1 2*");
    EXPECT_EQ(urls(deuxieme).size(), 1u);
}

// With every window closed, the two addresses share one new window. It holds exactly these two
// tabs, without a welcome page before them, and the last one is shown.
TEST_F(Delegue_, AdressesSansFenetreOuvrentUneFenetre) {
    lancer();
    fenetres().toutes()[0]->fermerFenetre();
    delegue.ouvrirAdresses({"https://a.test/", "https://b.test/"});
    ASSERT_EQ(fenetres().toutes().size(), 1u);
    EXPECT_EQ(fenetres().toutes()[0]->onglets().decrire(), "0 1*");
}

// The desktop hands an address over before any window: the launch ends on it, in place of
// the saved session.
class LancementParUnLien : public BancApplication {
public:
    // GApplication accepts files and addresses through open() only when it was created with
    // HANDLES_OPEN, which the bench does not set by default. NON_UNIQUE is kept so that no other
    // instance can take the address.
    LancementParUnLien()
        : BancApplication(identifiant(), Gio::Application::Flags::NON_UNIQUE | Gio::Application::Flags::HANDLES_OPEN) {}
};

TEST_F(LancementParUnLien, LeLienOuvreLaPremiereFenetre) {
    reglages().poser("Session", sessionSauvee({"https://ancien.test/"}));
    application->register_application();
    EXPECT_FALSE(delegue.pret());
    // In a primary instance open() emits its signal directly, so the launch has ended by the time
    // the call returns and the checks below need no turn of the main loop.
    application->open(Gio::File::create_for_uri("https://lien.test/page"));
    EXPECT_TRUE(delegue.pret());
    ASSERT_EQ(fenetres().toutes().size(), 1u);
    EXPECT_EQ(urls(*fenetres().toutes()[0]), std::vector<std::string>{"https://lien.test/page"});
}

// The process's working folder, changed for one case.
class DossierCourant {
public:
    // The working folder belongs to the whole process. The old one is read in the initialiser,
    // before the body changes it, and the destructor puts it back even when a failed assertion
    // leaves the scope early.
    explicit DossierCourant(const fs::path& dossier) : avant_(fs::current_path()) { fs::current_path(dossier); }
    ~DossierCourant() { fs::current_path(avant_); }

private:
    fs::path avant_;
};

// Goes through run(), the real entry point, which returns only when the application quits. The
// inspection therefore happens inside the main loop, in an idle handler that copies what it sees
// into the locals above; the expectations are checked on those copies after run() has returned.
TEST_F(Delegue_, LancementAvecDesArguments) {
    reglages().poser("Session", sessionSauvee({"https://ancien.test/"}));
    DossierTemp courant;
    DossierTemp::ecrire(courant / "page.html", "<p>x");
    std::vector<std::string> ouvertes;
    std::string onglets;
    std::string premiereChargee;
    // Looks once the launch is over and every tab has loaded, then ends the application as
    // quitting does.
    Glib::signal_idle().connect([&] {
        // Returning true keeps the idle handler installed, so it is called again on later turns of
        // the loop until the launch is over.
        if (!delegue.pret()) return true;
        if (!fenetres().toutes().empty() && fenetres().toutes()[0]->onglets().chargementsEnAttente()) {
            horloge.avancer(std::chrono::milliseconds{0});  // the others' turns, on the fake clock
            return true;
        }
        // The oldest living view and its first load tell which tab was loaded first. Both lists
        // are tested before indexing, so a launch that opened nothing leaves the string empty and
        // fails the expectation instead of reading out of bounds.
        if (!fabrique.vivantes().empty() && !fabrique.vivantes()[0]->chargements.empty()) {
            premiereChargee = fabrique.vivantes()[0]->chargements[0];
        }
        if (!fenetres().toutes().empty()) {
            ouvertes = urls(*fenetres().toutes()[0]);
            onglets = fenetres().toutes()[0]->onglets().decrire();
        }
        application->quit();
        return false;
    });
    // Eight entries, the program name included, then the null that ends an argv. The seven real
    // arguments give six tabs: the final empty one opens nothing, while the padded "  exemple.fr
    // " is trimmed and opens the same address as the first.
    const char* arguments[] = {"sorvenia", "exemple.fr", "page.html", "localhost:9/x", "  exemple.fr  ",
                               "machine", "about:blank", "", nullptr};
    {
        // "page.html" is relative, so the folder that holds it must be current before run() reads
        // the arguments. The block restores the previous folder as soon as run() returns.
        DossierCourant ici(courant.chemin());
        EXPECT_EQ(application->run(8, const_cast<char**>(arguments)), 0);
    }
    // One result for each kind of argument: a bare domain gets https, a name that exists as a file
    // gets a file address, localhost with a port gets http, a single word becomes a search, and an
    // address that already has its scheme stays as it is.
    EXPECT_EQ(ouvertes, (std::vector<std::string>{"https://exemple.fr", "file://" + courant.chemin().string() + "/page.html",
                                                  "http://localhost:9/x", "https://exemple.fr",
                                                  reglages().recherche("machine"), "about:blank"}));
    EXPECT_EQ(onglets, "0 1 2 3 4 5*");
    EXPECT_EQ(premiereChargee, "about:blank");  // the tab shown loads before the others
}

// The browser runs under its real name; the real program, started again, hands it its
// command line.
class SecondLancement : public BancApplication {
public:
    // Without NON_UNIQUE the application owns its identifier on the session bus. A second process
    // that registers the same identifier finds this one there and becomes a remote that passes its
    // arguments on, which is what these tests exercise.
    SecondLancement() : BancApplication("fr.sorvenia.Navigateur", Gio::Application::Flags::NONE) {}

    // Runs the program from `dossier` and turns the main loop until it ends; its exit status.
    int lancerAussi(const std::vector<std::string>& arguments, const fs::path& dossier) {
        std::vector<std::string> ligne{SORVENIA_EXECUTABLE};
        ligne.insert(ligne.end(), arguments.begin(), arguments.end());
        // The array holds pointers into the strings of `ligne`, which must therefore stay alive
        // and unchanged until the spawn. The closing null is required by the exec convention.
        std::vector<char*> argv;
        for (auto& a : ligne) argv.push_back(a.data());
        argv.push_back(nullptr);
        gchar** env = g_get_environ();
        // The child gets data, configuration and cache folders of its own, so it does not touch
        // the profile in use here. g_environ_setenv may reallocate the array, hence the
        // reassignment of `env` at each turn.
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            env = g_environ_setenv(env, v, (temp_.chemin() / "second").c_str(), TRUE);
        }
        // The child watch writes into this local structure through a raw pointer. The function
        // must not return before the watch has fired, which is why the loop below ends on `finie`
        // alone and not on the time limit.
        struct Fin {
            bool finie = false;
            int statut = -1;
        } fin;
        GPid pid = 0;
        // G_SPAWN_DO_NOT_REAP_CHILD leaves the exit status to be collected by the child watch;
        // without it GLib would reap the process itself. The first parameter is the child's
        // working folder, against which its relative arguments are resolved.
        const bool lance = g_spawn_async(dossier.c_str(), argv.data(), env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                         nullptr, &pid, nullptr);
        g_strfreev(env);
        if (!lance) return -1;
        g_child_watch_add(
            pid,
            [](GPid p, gint statut, gpointer f) {
                static_cast<Fin*>(f)->finie = true;
                static_cast<Fin*>(f)->statut = statut;
                g_spawn_close_pid(p);
            },
            &fin);
        auto limite = std::chrono::steady_clock::now() + 60s;
        while (!fin.finie) {
            // After 60 seconds the failure is recorded and the child killed, but the loop goes on
            // until the watch reports its end. Moving the limit to the maximum keeps the failure
            // from being recorded, and the signal from being sent, a second time.
            if (std::chrono::steady_clock::now() > limite) {
                ADD_FAILURE() << "the second launch did not end";
                kill(pid, SIGKILL);
                limite = std::chrono::steady_clock::time_point::max();
            }
            // The second process talks to this one over the session bus, so the main loop has to
            // keep turning while it runs. A blocking wait for its exit would leave its request
            // unanswered and both sides stuck.
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
            std::this_thread::sleep_for(2ms);
        }
        laisser();
        // Gives 0 only for a normal exit with status 0. Any other status, or death by a signal,
        // gives 1, and the early return above gives -1 when the process could not be started at
        // all.
        return g_spawn_check_wait_status(fin.statut, nullptr) ? 0 : 1;
    }
};

TEST_F(SecondLancement, SesArgumentsVontALaPlusAncienneFenetre) {
    lancer();
    delegue.nouvelleFenetre({"https://seconde.test/"});
    DossierTemp ailleurs;  // the second launch's folder, not this process's
    DossierTemp::ecrire(ailleurs / "page.html", "<p>x");
    DossierTemp::ecrire(ailleurs / "site.fr", "x");

    // The names resolve in the second process's folder, not in this one's. "site.fr" looks like a
    // domain but exists there as a file, so the file wins; "exemple.fr" has no such file and
    // becomes an https address. Five arguments added to the welcome tab make the six tabs expected
    // below.
    ASSERT_EQ(lancerAussi({"page.html", "exemple.fr", "localhost:9/x", "machine", "site.fr"}, ailleurs.chemin()), 0);
    auto& premiere = *fenetres().toutes()[0];
    const std::string ici = "file://" + ailleurs.chemin().string();
    EXPECT_EQ(urls(premiere), (std::vector<std::string>{Fenetre::accueil, ici + "/page.html", "https://exemple.fr",
                                                         "http://localhost:9/x", reglages().recherche("machine"),
                                                         ici + "/site.fr"}));
    EXPECT_EQ(premiere.onglets().decrire(), "0 1 2 3 4 5*");
    EXPECT_EQ(urls(*fenetres().toutes()[1]).size(), 1u);

    // Without arguments the browser only comes forward.
    ASSERT_EQ(lancerAussi({}, ailleurs.chemin()), 0);
    EXPECT_EQ(urls(premiere).size(), 6u);
    EXPECT_EQ(fenetres().toutes().size(), 2u);
}

TEST_F(Delegue_, LaFenetreActiveRecoitLesCommandes) {
    lancer();
    auto& premiere = *fenetres().toutes()[0];
    auto& seconde = delegue.nouvelleFenetre();
    EntreesX11 x;
    // The shortcut is a real key press, which the display sends to the focused window. Focusing
    // the second one makes both the delegate's answer and the key press concern the same window.
    x.focaliser(seconde);
    EXPECT_EQ(delegue.active(), &seconde);
    x.taper({XK_Control_L, XK_t});
    EXPECT_EQ(seconde.onglets().onglets().size(), 2u);
    EXPECT_EQ(premiere.onglets().onglets().size(), 1u);

    // With the about box in front, the oldest window takes the commands.
    delegue.aPropos();
    Gtk::Window* aPropos = nullptr;
    // The about box is not among the browser's own windows, so it is looked for by type among
    // those the application object knows.
    for (auto* w : application->get_windows()) {
        if (dynamic_cast<Gtk::AboutDialog*>(w)) aPropos = w;
    }
    ASSERT_NE(aPropos, nullptr);
    x.focaliser(*aPropos);
    // Confirms that GTK itself takes the about box for the active window. Only then does the next
    // line prove that active() falls back to the oldest browser window instead of merely finding
    // it already in front.
    ASSERT_EQ(gtk_application_get_active_window(application->gobj()), aPropos->gobj());
    EXPECT_EQ(delegue.active(), &premiere);
    delegue.nouvelOnglet();
    EXPECT_EQ(premiere.onglets().onglets().size(), 2u);
}

// A command finds the active window without keeping it: once closed, the window is gone,
// and with it its pages.
TEST_F(Delegue_, UneFenetreFermeeApresDesCommandesDisparait) {
    lancer();
    auto& f = delegue.nouvelleFenetre();
    gtk_window_present(GTK_WINDOW(f.gobj()));
    laisser();
    ASSERT_EQ(delegue.active(), &f);
    bool finie = false;
    // A weak reference does not keep the window alive; its callback runs when the object is
    // disposed of. The flag therefore stays false as long as a command's leftover reference holds
    // the window.
    GWeakNotify noter = [](gpointer finie, GObject*) { *static_cast<bool*>(finie) = true; };
    GObject* objet = G_OBJECT(f.gobj());
    g_object_weak_ref(objet, noter, &finie);
    for (const char* action : {"recharger", "annuler", "nouvelOnglet"}) application->activate_action(action);
    f.fermerFenetre();
    // Closing may leave the final release to the main loop, so pending work is run before the flag
    // is read.
    laisser();
    EXPECT_TRUE(finie);
    // If the window survived, the notification is withdrawn: it points at a local variable, and a
    // later destruction of the window would write to it after the test has returned.
    if (!finie) g_object_weak_unref(objet, noter, &finie);
}

TEST_F(Delegue_, SansFenetreNouvelOngletOuvreUneFenetre) {
    lancer();
    fenetres().toutes()[0]->fermerFenetre();
    EXPECT_EQ(delegue.active(), nullptr);
    delegue.recharger();  // nothing to act on: nothing happens
    delegue.nouvelOnglet();
    EXPECT_EQ(fenetres().toutes().size(), 1u);
}

TEST_F(Delegue_, QuitterSauveChaqueFenetreDansLOrdre) {
    lancer();
    fenetres().toutes()[0]->onglets().ouvrir("https://premiere.test/");
    delegue.nouvelleFenetre({"https://seconde.test/"});
    delegue.quitter();
    EXPECT_TRUE(fenetres().toutes().empty());
    Reglages relu(reglages().fichier());
    EXPECT_EQ(relu.valeurs()["Session"], nlohmann::json::parse(
                                             R"([{"Url":"https://seconde.test/","Titre":"Nouvel onglet"}])"));
}

// Launching with the setting off skips the check at start, yet the six-hour timer still runs and
// consults the setting when it fires. Turned on later, it takes effect at the next firing: nothing
// at 5 h 59 min 59 s, one check at 6 h. Turned off again, the firing at 12 h adds none.
TEST_F(Delegue_, VerificationDesMisesAJour) {
    reglages().poser("MisesAJour", false);
    lancer();
    EXPECT_EQ(verificationsMiseAJour, 0);
    reglages().poser("MisesAJour", true);
    horloge.avancer(6h - 1s);
    EXPECT_EQ(verificationsMiseAJour, 0);
    horloge.avancer(1s);
    EXPECT_EQ(verificationsMiseAJour, 1);
    reglages().poser("MisesAJour", false);
    horloge.avancer(6h);
    EXPECT_EQ(verificationsMiseAJour, 1);
}

// A fresh profile leaves "MisesAJour" at its default, which is on, so the launch itself makes one
// check without the clock moving.
TEST_F(Delegue_, VerificationAuLancement) {
    lancer();
    EXPECT_EQ(verificationsMiseAJour, 1);
}

// The health of a new version on trial: its first window's first page, loaded or failed, once.
TEST_F(Delegue_, PremierePageChargeeUneFois) {
    lancer();
    auto& premiere = *fenetres().toutes().front();
    auto& autre = delegue.nouvelleFenetre({"https://b.test/"});
    // Sets the loading state to true and then to false on the window's first tab, which stands for
    // one complete page load, and lets the handlers run before the counter is read.
    const auto charger = [&](Fenetre& f) {
        auto& vue = BancApplication::vue(onglet(f, 0));
        vue.poserChargement(true);
        vue.poserChargement(false);
        laisser();
    };
    // Not before a load has ended there, nor for another window's page.
    EXPECT_EQ(premieresPages, 0);
    charger(autre);
    EXPECT_EQ(premieresPages, 0);
    charger(premiere);
    EXPECT_EQ(premieresPages, 1);
    charger(premiere);
    EXPECT_EQ(premieresPages, 1);
}

TEST_F(Delegue_, MenuDeFenetreListeLesFenetres) {
    lancer();
    auto& seconde = delegue.nouvelleFenetre({"https://b.test/"});
    BancApplication::vue(onglet(seconde, 0)).poserTitre("Page B");
    // The last section of the last menu lists the windows by title.
    auto barre = application->get_menubar();
    auto fenetres = barre->get_item_link(barre->get_n_items() - 1, Gio::MenuModel::Link::SUBMENU);
    auto liste = fenetres->get_item_link(fenetres->get_n_items() - 1, Gio::MenuModel::Link::SECTION);
    ASSERT_EQ(liste->get_n_items(), 2);
    auto titre = [&](int i) {
        // The label is stored as a GVariant. cast_dynamic throws if it is not a string, so a
        // malformed entry ends the test instead of comparing equal to something by chance.
        return Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(
                   liste->get_item_attribute(i, Gio::MenuModel::Attribute::LABEL, Glib::VARIANT_TYPE_STRING))
            .get()
            .raw();
    };
    EXPECT_EQ(titre(0), "SORVENIA");
    EXPECT_EQ(titre(1), "Page B");
    application->activate_action("montrerFenetre", Glib::Variant<int>::create(1));
    seconde.fermerFenetre();
    // `liste` is the model fetched before the window closed, not a new one. Its shorter length
    // shows that the menu already in place is updated, so an open menu bar needs no rebuilding.
    EXPECT_EQ(liste->get_n_items(), 1);
}

// Every shortcut, pressed on a window holding three web tabs with the middle one shown. The
// window commands that would end the run or need a window manager count their calls instead.
class Raccourcis : public BancApplication {
public:
    // Who acts on a shortcut: the browser whatever the page does, or the page first.
    enum class Qui { navigateur, pageDAbord };
    // The shown page lets every key pass (as a page that handles none), or keeps every key for
    // itself (as an editor that prevents the default of all of them).
    enum class Page { laissePasser, gardeTout };
    using Verif = std::function<void(Raccourcis&, Fenetre&)>;
    // One row of the table: the keys are given in the order they are pressed, modifiers first.
    // `verifier` runs whenever the command is expected to act; `qui` decides whether that is still
    // so when the page keeps its keys.
    struct Cas {
        const char* nom;
        std::vector<KeySym> touches;
        Qui qui;
        Verif verifier;
    };

    // Swaps the real actions for counters under the same names, so the shortcuts bound to those
    // names reach the counters. The old action is removed first, and the replacement is enabled
    // even where the original was not, as for "masquerAutres".
    void compterCommandesDeFenetre() {
        for (const char* action : {"quitter", "masquer", "masquerAutres", "reduire", "pleinEcran"}) {
            application->remove_action(action);
            application->add_action(action, [appels = appels, a = std::string(action)] { ++(*appels)[a]; });
        }
    }

    // Gives each case the same starting point, since cases share one application: no window, no
    // count, one closed tab and one closed window. The middle of three tabs is shown so that
    // moving to the next or the previous one leads to different tabs, neither by wrapping round.
    Fenetre& preparer(Page page) {
        fenetres().detruireToutes();
        appels->clear();
        // One closed tab and one closed window to bring back, and nothing else.
        while (delegue.fermes().depilerOnglet()) {
        }
        while (delegue.fermes().depilerFenetre()) {
        }
        delegue.fermes().empiler(OngletFerme{.url = "https://ferme.test/"});
        delegue.fermes().empiler(FenetreFermee{.onglets = {OngletFerme{.url = "https://fenetre.test/"}}});
        auto& f = delegue.nouvelleFenetre({"https://a.test/", "https://b.test/", "https://c.test/"});
        f.onglets().activer(onglet(f, 1));
        if (page == Page::gardeTout) {
            auto garde = Gtk::EventControllerKey::create();
            // Returning true marks the key as handled, so it goes no further than the page's
            // widget. Shortcuts that the browser takes before the page are still seen, which is
            // the difference the second test measures.
            garde->signal_key_pressed().connect([](guint, guint, Gdk::ModifierType) { return true; }, false);
            vue(onglet(f, 1)).widget()->add_controller(garde);
        }
        x.focaliser(f);
        attendre([&] { return f.get_width() > 0; });
        return f;
    }

    // Everything a shortcut may change.
    std::string etat(Fenetre& f) {
        // Flattens tabs, view counters, zoom, focus, find bar and counted commands into one
        // string. A shortcut that did nothing leaves it identical, and a difference prints
        // readably in the failure message.
        std::ostringstream s;
        s << fenetres().toutes().size() << " fenêtre(s) | " << f.onglets().decrire() << " |";
        for (const auto& o : f.onglets().onglets()) {
            const auto& v = vue(*o);
            s << ' ' << o->url << ' ' << v.retours << v.avances << v.rechargements << v.rechargementsSansCache
              << v.chargements.size() << v.editions.size()
              << v.impressions << ' ' << v.niveauZoom;
        }
        s << " | champ " << champAuClavier(f) << " | recherche " << f.recherche().get_visible() << ' '
          << vue(onglet(f, 1)).suivants << vue(onglet(f, 1)).precedents << " |";
        for (const auto& [action, n] : *appels) s << ' ' << action << n;
        return s.str();
    }

    // The small functions below each build a check from its expected value, which keeps most rows
    // of the table to one line. Checks that need more are written in place.
    static std::vector<Cas> cas() {
        const auto actif = [](const char* attendu) -> Verif {
            return [attendu](Raccourcis&, Fenetre& f) { EXPECT_EQ(f.onglets().decrire(), attendu); };
        };
        // Takes a pointer to one of the view's counters. preparer() opens new views for each case,
        // so the count starts at zero, and requiring exactly 1 also catches a shortcut that fires
        // twice.
        const auto compte = [](int VueFactice::*champ) -> Verif {
            return [champ](Raccourcis&, Fenetre& f) {
                EXPECT_EQ(BancApplication::vue(onglet(f, 1)).*champ, 1);
            };
        };
        const auto edition = [](Edition e) -> Verif {
            return [e](Raccourcis&, Fenetre& f) {
                EXPECT_EQ(BancApplication::vue(onglet(f, 1)).editions, std::vector<Edition>{e});
            };
        };
        // An internal page opens in a new tab just after the one shown: from "0 1* 2" the window
        // goes to "0 1 2* 3", and the page sits at index 2, ahead of the former last tab.
        const auto interne = [](const std::string& page) -> Verif {
            return [page](Raccourcis&, Fenetre& f) {
                EXPECT_EQ(f.onglets().decrire(), "0 1 2* 3");
                EXPECT_EQ(onglet(f, 2).url, page);
            };
        };
        // The find bar opens (its text empty: a step only opens it too).
        const auto recherche = [](Raccourcis&, Fenetre& f) {
            EXPECT_TRUE(f.recherche().get_visible());
            EXPECT_TRUE(f.recherche().aLeClavier());
        };
        const auto appel = [](const std::string& action) -> Verif {
            return [action](Raccourcis& r, Fenetre&) { EXPECT_EQ((*r.appels)[action], 1); };
        };
        // The level is remembered by host in the profile, which outlives the window of a case.
        // Without the reset, the "Ctrl+-" row would start from the 1.1 left by "Ctrl+=" and could
        // not reach 0.9 in one step.
        const auto zoom = [](double niveau) -> Verif {
            return [niveau](Raccourcis& r, Fenetre& f) {
                EXPECT_DOUBLE_EQ(BancApplication::vue(onglet(f, 1)).niveauZoom, niveau);
                r.profil.zoom().fixer("b.test", 1.0);  // the next case starts at 100 %
            };
        };
        using enum Qui;
        // The owner belongs to the shortcut, not to the command: Alt+Left goes back whatever the
        // page does, while Ctrl+[ goes back only if the page lets it pass. All results start from
        // "0 1* 2"; Ctrl+W, for instance, removes the middle tab and shows its right neighbour,
        // giving "0 1*", and Ctrl+5 finds no fifth tab and changes nothing.
        return {
            {"Ctrl+T", {XK_Control_L, XK_t}, navigateur, actif("0 1 2 3*")},
            {"Ctrl+W", {XK_Control_L, XK_w}, navigateur, actif("0 1*")},
            {"Ctrl+F4", {XK_Control_L, XK_F4}, navigateur, actif("0 1*")},
            {"Ctrl+Shift+W", {XK_Control_L, XK_Shift_L, XK_w}, navigateur,
             [](Raccourcis& r, Fenetre&) { EXPECT_TRUE(attendre([&] { return r.fenetres().toutes().empty(); })); }},
            {"Ctrl+N", {XK_Control_L, XK_n}, navigateur,
             [](Raccourcis& r, Fenetre&) {
                 // The assertion guards the index on the next line. It leaves only this lambda
                 // when it fails, so the rows that follow are still run.
                 ASSERT_EQ(r.fenetres().toutes().size(), 2u);
                 Fenetre& nouvelle = *r.fenetres().toutes()[1];
                 EXPECT_TRUE(attendre([&] { return nouvelle.is_active(); }));
                 EXPECT_TRUE(champAuClavier(nouvelle));
             }},
            {"Ctrl+L", {XK_Control_L, XK_l}, navigateur,
             [](Raccourcis&, Fenetre& f) {
                 EXPECT_TRUE(champAuClavier(f));
                 int debut = 0, fin = 0;
                 EXPECT_TRUE(f.champ().get_selection_bounds(debut, fin));
                 EXPECT_EQ(debut, 0);
                 EXPECT_EQ(fin, static_cast<int>(f.champ().get_text().size()));
             }},
            {"Ctrl+}", {XK_Control_L, XK_Shift_L, XK_bracketright}, navigateur, actif("0 1 2*")},
            {"Ctrl+Tab", {XK_Control_L, XK_Tab}, navigateur, actif("0 1 2*")},
            {"Ctrl+PageDown", {XK_Control_L, XK_Page_Down}, navigateur, actif("0 1 2*")},
            {"Ctrl+{", {XK_Control_L, XK_Shift_L, XK_bracketleft}, navigateur, actif("0* 1 2")},
            {"Ctrl+Shift+Tab", {XK_Control_L, XK_Shift_L, XK_Tab}, navigateur, actif("0* 1 2")},
            {"Ctrl+PageUp", {XK_Control_L, XK_Page_Up}, navigateur, actif("0* 1 2")},
            {"Ctrl+1", {XK_Control_L, XK_1}, navigateur, actif("0* 1 2")},
            {"Alt+3", {XK_Alt_L, XK_3}, navigateur, actif("0 1 2*")},
            {"Ctrl+5 past the last tab", {XK_Control_L, XK_5}, navigateur, actif("0 1* 2")},
            {"Ctrl+9, the last tab", {XK_Control_L, XK_9}, navigateur, actif("0 1 2*")},
            {"Ctrl+Shift+T", {XK_Control_L, XK_Shift_L, XK_t}, navigateur,
             [](Raccourcis&, Fenetre& f) {
                 EXPECT_EQ(f.onglets().decrire(), "0 1 2 3*");
                 EXPECT_EQ(onglet(f, 3).url, "https://ferme.test/");
             }},
            {"Ctrl+Shift+N", {XK_Control_L, XK_Shift_L, XK_n}, navigateur,
             [](Raccourcis& r, Fenetre&) {
                 ASSERT_EQ(r.fenetres().toutes().size(), 2u);
                 EXPECT_EQ(urls(*r.fenetres().toutes()[1]), std::vector<std::string>{"https://fenetre.test/"});
             }},
            {"Ctrl+Q", {XK_Control_L, XK_q}, navigateur, appel("quitter")},
            {"F11", {XK_F11}, navigateur, appel("pleinEcran")},
            {"Ctrl+Super+F", {XK_Control_L, XK_Super_L, XK_f}, navigateur, appel("pleinEcran")},
            {"Ctrl+R", {XK_Control_L, XK_r}, pageDAbord, compte(&VueFactice::rechargements)},
            {"F5", {XK_F5}, pageDAbord, compte(&VueFactice::rechargements)},
            {"Ctrl+Shift+R", {XK_Control_L, XK_Shift_L, XK_r}, pageDAbord, compte(&VueFactice::rechargementsSansCache)},
            {"Shift+F5", {XK_Shift_L, XK_F5}, pageDAbord, compte(&VueFactice::rechargementsSansCache)},
            {"Ctrl+[", {XK_Control_L, XK_bracketleft}, pageDAbord, compte(&VueFactice::retours)},
            {"Alt+Left", {XK_Alt_L, XK_Left}, navigateur, compte(&VueFactice::retours)},
            {"Ctrl+]", {XK_Control_L, XK_bracketright}, pageDAbord, compte(&VueFactice::avances)},
            {"Alt+Right", {XK_Alt_L, XK_Right}, navigateur, compte(&VueFactice::avances)},
            {"Alt+Home", {XK_Alt_L, XK_Home}, pageDAbord,
             [](Raccourcis&, Fenetre& f) {
                 EXPECT_EQ(BancApplication::vue(onglet(f, 1)).chargements.back(), Fenetre::accueil);
                 EXPECT_EQ(f.onglets().decrire(), "0 1* 2");  // in the same tab
             }},
            {"Ctrl+Y", {XK_Control_L, XK_y}, pageDAbord, interne(Fenetre::pageHistorique)},
            {"Ctrl+,", {XK_Control_L, XK_comma}, pageDAbord, interne(Fenetre::pageParametres)},
            {"Ctrl+Z", {XK_Control_L, XK_z}, pageDAbord, edition(Edition::annuler)},
            {"Ctrl+Shift+Z", {XK_Control_L, XK_Shift_L, XK_z}, pageDAbord, edition(Edition::retablir)},
            {"Ctrl+X", {XK_Control_L, XK_x}, pageDAbord, edition(Edition::couper)},
            {"Ctrl+C", {XK_Control_L, XK_c}, pageDAbord, edition(Edition::copier)},
            {"Ctrl+V", {XK_Control_L, XK_v}, pageDAbord, edition(Edition::coller)},
            {"Ctrl+A", {XK_Control_L, XK_a}, pageDAbord, edition(Edition::toutSelectionner)},
            {"Ctrl+H", {XK_Control_L, XK_h}, pageDAbord, appel("masquer")},
            {"Ctrl+Alt+H", {XK_Control_L, XK_Alt_L, XK_h}, pageDAbord, appel("masquerAutres")},
            {"Ctrl+M", {XK_Control_L, XK_m}, pageDAbord, appel("reduire")},
            {"Ctrl+P", {XK_Control_L, XK_p}, pageDAbord, compte(&VueFactice::impressions)},
            {"Ctrl+=", {XK_Control_L, XK_equal}, pageDAbord, zoom(1.1)},
            {"Ctrl+-", {XK_Control_L, XK_minus}, pageDAbord, zoom(0.9)},
            {"Ctrl+F", {XK_Control_L, XK_f}, pageDAbord, recherche},
            {"Ctrl+G", {XK_Control_L, XK_g}, pageDAbord, recherche},
            {"F3", {XK_F3}, pageDAbord, recherche},
            {"Ctrl+Shift+G", {XK_Control_L, XK_Shift_L, XK_g}, pageDAbord, recherche},
            {"Shift+F3", {XK_Shift_L, XK_F3}, pageDAbord, recherche},
        };
    }

    EntreesX11 x;
    // Shared with the counting actions, which the application owns. The members of this class are
    // destroyed before the bench's destructor quits the delegate and turns the main loop, so the
    // map must be able to outlive this pointer.
    std::shared_ptr<std::map<std::string, int>> appels = std::make_shared<std::map<std::string, int>>();
};

// A page that handles no key leaves every shortcut to its command.
TEST_F(Raccourcis, ChaqueRaccourciAtteintSaCommande) {
    lancer();
    // Has to come before the commands are replaced: the application leaves this action disabled,
    // whereas its counting replacement is enabled and lets the shortcut's row be checked.
    EXPECT_FALSE(application->lookup_action("masquerAutres")->get_enabled());
    compterCommandesDeFenetre();
    for (const auto& c : cas()) {
        SCOPED_TRACE(c.nom);
        auto& f = preparer(Page::laissePasser);
        x.taper(c.touches);
        c.verifier(*this, f);
    }
}

// A page that keeps its keys gets every shortcut but the browser's own.
TEST_F(Raccourcis, UnePageQuiGardeSesTouchesNeLaisseQueCellesDuNavigateur) {
    lancer();
    compterCommandesDeFenetre();
    for (const auto& c : cas()) {
        SCOPED_TRACE(c.nom);
        auto& f = preparer(Page::gardeTout);
        // Taken once the window is prepared and focused, so that the key press is the only thing
        // that happens between the two snapshots.
        const auto avant = etat(f);
        x.taper(c.touches);
        if (c.qui == Qui::navigateur) {
            c.verifier(*this, f);
        } else {
            EXPECT_EQ(etat(f), avant);
        }
    }
}

// The address field keeps its own editing keys; the others pass on to their commands.
TEST_F(Raccourcis, LEditionAgitSurLeChampQuandIlALeClavier) {
    lancer();
    auto& f = preparer(Page::laissePasser);
    x.taper({XK_Control_L, XK_l});
    x.taper({XK_Control_L, XK_c});  // copies the whole address
    // Ctrl+L left the whole address selected, and pasting would replace it. End drops the
    // selection and puts the cursor last, so the paste appends and the address appears twice.
    x.taper({XK_End});
    x.taper({XK_Control_L, XK_v});
    EXPECT_EQ(f.champ().get_text(), "https://b.test/https://b.test/");
    x.taper({XK_Control_L, XK_a});
    x.taper({XK_Control_L, XK_x});
    EXPECT_EQ(f.champ().get_text(), "");
    // Undoing the cut brings back the doubled text, not the single address: one step of the
    // field's own history is undone.
    x.taper({XK_Control_L, XK_z});
    EXPECT_EQ(f.champ().get_text(), "https://b.test/https://b.test/");
    auto& page = BancApplication::vue(onglet(f, 1));
    EXPECT_TRUE(page.editions.empty());  // the page saw nothing
    // Reloading is no editing command, so the field lets the key pass and the page's view reloads
    // once, while the keyboard stays in the field.
    x.taper({XK_Control_L, XK_r});
    EXPECT_EQ(page.rechargements, 1);
    EXPECT_TRUE(champAuClavier(f));
}

// The menu shows each item's first shortcut, also those that pages see first.
TEST(Menu, ChaqueElementMontreSonPremierRaccourci) {
    Gio::init();  // alone in its process, nothing else has brought gtkmm's wrappers up
    Glib::RefPtr<Gio::Menu> fenetres;
    const auto barre = construireMenu(barreDeMenus(), fenetres);
    std::map<std::string, std::string> montres;
    // The model has three levels: the bar links to menus, each menu to its sections, and each
    // section holds the items. Labels become the keys of one map, whatever menu they come from.
    for (int m = 0; m < barre->get_n_items(); ++m) {
        const auto menu = barre->get_item_link(m, Gio::MenuModel::Link::SUBMENU);
        for (int s = 0; s < menu->get_n_items(); ++s) {
            const auto section = menu->get_item_link(s, Gio::MenuModel::Link::SECTION);
            for (int i = 0; i < section->get_n_items(); ++i) {
                const auto texte = [&](const char* attribut) -> std::string {
                    gchar* v = nullptr;  // gtkmm names only the standard attributes
                    // When the attribute is absent, or is not a string, the call returns false and
                    // the item counts as having no shortcut. Otherwise it hands over an allocated
                    // copy, which must be freed once it is in the std::string.
                    if (!g_menu_model_get_item_attribute(section->gobj(), i, attribut, "s", &v)) return "";
                    std::string t = v;
                    g_free(v);
                    return t;
                };
                montres[texte("label")] = texte("accel");
            }
        }
    }
    EXPECT_EQ(montres.at("Annuler"), "<Control>z");
    EXPECT_EQ(montres.at("Actualiser"), "<Control>r");
    EXPECT_EQ(montres.at("Nouvel onglet"), "<Control>t");
    // The shortcut names the symbol the keys produce, a closing brace, and not the bracket key
    // with Shift. at() throws for a missing label, so a renamed item fails here, while "Agrandir"
    // below is present with an empty shortcut.
    EXPECT_EQ(montres.at("Onglet suivant"), "<Control>braceright");
    EXPECT_EQ(montres.at("Agrandir"), "");
    EXPECT_EQ(montres.at("Zoom avant"), "<Control>plus");
    EXPECT_EQ(montres.at("Taille réelle"), "<Control>0");
    EXPECT_EQ(montres.at("Rechercher…"), "<Control>f");
    EXPECT_EQ(montres.at("Rechercher le précédent"), "<Control><Shift>g");
}

// The order is part of what the menu promises: the window list, for one, is looked up above as the
// last section of the last menu, which is "Fenêtre".
TEST(Menu, SixMenusDansLOrdre) {
    std::vector<std::string> titres;
    for (const auto& m : barreDeMenus()) titres.push_back(m.titre);
    EXPECT_EQ(titres, (std::vector<std::string>{"SORVENIA", "Fichier", "Édition", "Présentation",
                                                "Historique", "Fenêtre"}));
}

}  // namespace
}  // namespace sorvenia::test
