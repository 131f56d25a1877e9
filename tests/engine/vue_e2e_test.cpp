// The web view on the real engine: its notices, page events, dialogs, file choice, script
// evaluation racing its time-out, and downloads.

#include <filesystem>

#include <glib-object.h>
#include <gtest/gtest.h>
#include <gtkmm/widget.h>

#include "engine/logique/telechargements.hpp"
#include "engine/moteur.hpp"
#include "interfaces/gobjet.hpp"
#include "platform/horloge_glib.hpp"
#include "platform/vue_webkit.hpp"
#include "support/dossier_temp.hpp"
#include "support/webkit_banc.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using test::DossierTemp;
using namespace std::chrono_literals;

// The engine and its view are built anew for each test, so the history, signal listeners and
// reserved names of one test never reach the next. Every page a test loads by address must be
// registered on `serveur_`, here or in the test itself, before the load.
class VueE2e : public test::BancWebkit {
protected:
    // The download handler that picks names through this member runs from the view's signal.
    // Declared ahead of `moteur_` and `vue_`, it is destroyed after both.
    ReservationsTelechargements reservations_;
    VueE2e() {
        serveur_.page("/a.html", "text/html", "<title>Page A</title>a");
        serveur_.page("/b.html", "text/html", "<title>Page B</title>b");
        serveur_.page("/sans-titre.html", "text/html", "rien");
        // An unknown content type leaves the engine nothing to display, which is what turns a
        // click on this address into a download.
        serveur_.page("/fichier.bin", "application/x-sorvenia-inconnu", "OCTETS");
        // From `temp_/maison/Downloads`, the name `../../evasion.txt` would resolve to
        // `temp_/evasion.txt`, the very path the download test checks for absence.
        serveur_.page("/piece.bin", "application/x-sorvenia-inconnu", "PIECE",
                      {{"Content-Disposition", "attachment; filename=\"../../evasion.txt\""}});
        serveur_.page("/liens.html", "text/html",
                      "<title>Liens</title><a id=inconnu href=\"/fichier.bin\">x</a>"
                      "<a id=attribut download=\"note.txt\" href=\"/b.html\">y</a>"
                      "<input id=f type=file multiple><input id=g type=file>");
        moteur_ = std::make_unique<Moteur>(reglages(), chemins());
        vue_ = moteur_->fabrique().creer();
        montrer(*vue_);
    }

    // Members are destroyed in reverse order, so the view goes before the engine that made it.
    // Keep `moteur_` declared first.
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<VueWeb> vue_;
};

// The listeners are connected before the first load so that its notices are counted. Title,
// address, loading and history counts are lower bounds, since the engine may report one change in
// several steps; the end of a load must be reported exactly once.
TEST_F(VueE2e, NoticesDeTitreAdresseChargementEtHistorique) {
    int titres = 0, adresses = 0, chargements = 0, reculs = 0, finis = 0;
    vue_->titreChange.connect([&] { ++titres; });
    vue_->adresseChange.connect([&] { ++adresses; });
    vue_->chargementChange.connect([&] { ++chargements; });
    vue_->reculChange.connect([&] { ++reculs; });
    vue_->chargementFini.connect([&] { ++finis; });

    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/a.html")));
    EXPECT_TRUE(attendre([&] { return vue_->titre() == "Page A"; }, 5s));
    EXPECT_EQ(vue_->adresse(), serveur_.adresse("/a.html"));
    EXPECT_FALSE(vue_->enChargement());
    EXPECT_FALSE(vue_->peutReculer());
    EXPECT_GE(titres, 1);
    EXPECT_GE(adresses, 1);
    EXPECT_GE(chargements, 2);  // on and off
    EXPECT_EQ(finis, 1);

    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/b.html")));
    EXPECT_TRUE(vue_->peutReculer());
    EXPECT_GE(reculs, 1);
    vue_->retour();
    // Both conditions are needed: the address alone may already be the old page's while that page
    // is still loading.
    EXPECT_TRUE(attendre([&] { return vue_->adresse() == serveur_.adresse("/a.html") && !vue_->enChargement(); }, 5s));
    EXPECT_TRUE(vue_->peutAvancer());

    // A page without a title reads as the empty text.
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/sans-titre.html")));
    EXPECT_EQ(vue_->titre(), "");
    // Not an address: nothing happens.
    vue_->charger("pas une adresse");
    // Nothing signals that a request was ignored, so the loop runs for a moment to let an unwanted
    // navigation show itself before the address is compared.
    laisserTourner(200ms);
    EXPECT_EQ(vue_->adresse(), serveur_.adresse("/sans-titre.html"));
}

// Reloading without the cache asks again for what the cache holds as fresh for an hour.
TEST_F(VueE2e, RechargerSansCacheRedemandeCeQueLeCacheGarde) {
    // The image, not the page, is what gets counted: it carries the `max-age` header, so a second
    // request for it means the cache was passed over.
    serveur_.page("/frais.html", "text/html", "<title>Frais</title><img src='/image.svg'>");
    serveur_.page("/image.svg", "image/svg+xml", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>",
                  {{"Cache-Control", "max-age=3600"}});
    // The count covers the server's whole log and is never reset, so the expected values add up: 1
    // after the first load, still 1 after the plain reload, 2 after the reload without cache.
    auto images = [&] {
        std::size_t n = 0;
        for (const auto& r : serveur_.requetes()) n += r.chemin == "/image.svg";
        return n;
    };
    int finis = 0;
    vue_->chargementFini.connect([&] { ++finis; });
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/frais.html")));
    ASSERT_TRUE(attendre([&] { return images() == 1; }));
    // A plain reload takes it from the cache.
    vue_->recharger();
    // `finis` is cumulative as well: the first load brings it to 1, this reload to 2 and the next
    // one to 3.
    ASSERT_TRUE(attendre([&] { return finis == 2; }));
    EXPECT_EQ(images(), 1u);
    vue_->rechargerSansCache();
    ASSERT_TRUE(attendre([&] { return finis == 3; }));
    EXPECT_EQ(images(), 2u);
}

// The socket listens but the test never accepts. The system completes the TCP handshake from the
// listen queue, so the engine connects, sends its request and waits for a response that does not
// come.
TEST_F(VueE2e, ChargementSansReponseAbandonneSurLaPageDErreur) {
    // A server that takes the connection and never answers.
    auto muet = GObjet<GSocket>::adopter(
        g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr));
    auto boucle = GObjet<GInetAddress>::adopter(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
    // Port 0 lets the system pick a free port, which is read back from the bound socket below to
    // build the address.
    auto ecoute = GObjet<GSocketAddress>::adopter(g_inet_socket_address_new(boucle.get(), 0));
    ASSERT_TRUE(g_socket_bind(muet.get(), ecoute.get(), TRUE, nullptr));
    ASSERT_TRUE(g_socket_listen(muet.get(), nullptr));
    auto locale = GObjet<GSocketAddress>::adopter(g_socket_get_local_address(muet.get(), nullptr));
    const std::string muette = "http://127.0.0.1:" +
                               std::to_string(g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(locale.get()))) +
                               "/muette.html";

    int demarres = 0, engages = 0, finis = 0;
    vue_->chargementDemarre.connect([&] { ++demarres; });
    vue_->chargementEngage.connect([&] { ++engages; });
    vue_->chargementFini.connect([&] { ++finis; });
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/a.html")));
    EXPECT_EQ(demarres, 1);
    EXPECT_EQ(engages, 1);
    EXPECT_EQ(finis, 1);

    // The counters restart from zero so that the checks below concern the silent address and not
    // the page loaded before it.
    demarres = engages = finis = 0;
    vue_->charger(muette);
    ASSERT_TRUE(attendre([&] { return demarres == 1; }, 5s));
    laisserTourner(300ms);
    // The load has started but is not committed, as no byte of a response has arrived.
    EXPECT_TRUE(vue_->enChargement());
    EXPECT_EQ(engages, 0);

    // The time-out is triggered by hand, so the test does not have to wait for a real one.
    vue_->expirer();
    // `finis > 0` rather than an exact count leaves room for the error page to report an end of
    // its own.
    ASSERT_TRUE(attendre([&] { return !vue_->enChargement() && finis > 0; }));
    // The error page shows under the address that was asked for, not one of its own.
    EXPECT_EQ(vue_->adresse(), muette);
    EXPECT_TRUE(attendre([&] { return vue_->titre() == "La connexion a expiré"; }, 5s));
    EXPECT_FALSE(vue_->enChargement());
}

TEST_F(VueE2e, FenetreDemandeeParLaPagePuisFermeeParElle) {
    std::unique_ptr<VueWeb> nouvelle;
    // The callback returns a bare pointer while the test keeps ownership in `nouvelle`, which must
    // therefore stay alive while the engine uses the view. The opener is passed to the factory so
    // that the two views are related.
    vue_->nouvelleFenetre = [&](const DemandeFenetre&) -> VueWeb* {
        nouvelle = moteur_->fabrique().creer(vue_.get());
        return nouvelle.get();
    };
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/a.html")));
    // The trailing `0` makes the script's value a plain number instead of the window object that
    // `window.open` returns.
    evaluer(*vue_, "window.open('" + serveur_.adresse("/b.html") + "'); 0");
    ASSERT_TRUE(attendre([&] { return nouvelle && nouvelle->titre() == "Page B"; }, 10s));
    EXPECT_EQ(nouvelle->adresse(), serveur_.adresse("/b.html"));

    bool fermee = false;
    nouvelle->fermeture.connect([&] { fermee = true; });
    // A script may close this window because a script opened it.
    evaluer(*nouvelle, "window.close(); 0");
    EXPECT_TRUE(attendre([&] { return fermee; }, 5s));
}

TEST_F(VueE2e, DialoguesRepondusUneFoisExactement) {
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/a.html")));
    std::string message;
    // The answer is stored instead of called at once, which holds the page inside `alert` until
    // the test decides to release it.
    std::function<void()> finAlerte;
    vue_->alerte.connect([&](const std::string& m, std::function<void()> fin) {
        message = m;
        finAlerte = std::move(fin);
    });
    // The callback owns a share of the result, so it can still write to it if it runs after the
    // test has left this scope.
    auto resultat = std::make_shared<std::optional<std::string>>();
    // This calls the view's own asynchronous `evaluer`, not the fixture's helper: the script
    // cannot finish before `finAlerte` is called further down, so waiting for its value here would
    // block.
    vue_->evaluer("alert('Attention'); 'apres'", [resultat](std::optional<std::string> r) { *resultat = r; });
    ASSERT_TRUE(attendre([&] { return static_cast<bool>(finAlerte); }, 5s));
    EXPECT_EQ(message, "Attention");
    laisserTourner(100ms);
    EXPECT_FALSE(*resultat);  // the page waits for the answer
    finAlerte();
    finAlerte();  // a second answer is ignored
    ASSERT_TRUE(attendre([&] { return resultat->has_value(); }, 5s));
    // Values come back as JSON text, hence the quotes inside the expected string. The first `*`
    // goes through the shared pointer, the second through the optional.
    EXPECT_EQ(**resultat, "\"apres\"");

    // Answers are taken from the front, one per dialog: the first `confirm` gets false, the second
    // true. A third would find the list empty.
    std::vector<bool> reponses{false, true};
    vue_->confirmation.connect([&](const std::string&, std::function<void(bool)> fin) {
        const bool r = reponses.front();
        reponses.erase(reponses.begin());
        fin(r);
    });
    EXPECT_EQ(evaluer(*vue_, "confirm('Sur ?')"), "false");
    EXPECT_EQ(evaluer(*vue_, "confirm('Sur ?')"), "true");
    // A prompt nobody answers gets null.
    EXPECT_EQ(evaluer(*vue_, "prompt('Nom ?', 'defaut')"), "null");
}

TEST_F(VueE2e, DialogueSansPersonnePourRepondre) {
    // Nobody listens: the page still gets its default answer at once.
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/a.html")));
    EXPECT_EQ(evaluer(*vue_, "confirm('Sur ?')"), "false");
    EXPECT_EQ(evaluer(*vue_, "alert('x'); 1"), "1");
}

TEST_F(VueE2e, ChoixDeFichiers) {
    DossierTemp::ecrire(temp_ / "un.txt", "1");
    DossierTemp::ecrire(temp_ / "deux.txt", "2");
    std::vector<DemandeFichiers> demandes;
    std::vector<std::optional<std::vector<std::string>>> reponses{
        std::vector<std::string>{(temp_ / "un.txt").string(), "file://" + (temp_ / "deux.txt").string()},
        std::nullopt};
    vue_->choixFichiers.connect(
        [&](DemandeFichiers d, std::function<void(std::optional<std::vector<std::string>>)> fin) {
            demandes.push_back(d);
            auto r = reponses.front();
            reponses.erase(reponses.begin());
            fin(r);
        });
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/liens.html")));
    evaluer(*vue_, "document.getElementById('f').click(); 0");
    // The script returns before the chosen files reach the input, so the length is polled until it
    // becomes 2.
    ASSERT_TRUE(attendre([&] { return evaluer(*vue_, "document.getElementById('f').files.length") == "2"; }, 5s));
    EXPECT_EQ(evaluer(*vue_, "Array.from(document.getElementById('f').files).map(f => f.name).join()"), "\"un.txt,deux.txt\"");
    evaluer(*vue_, "document.getElementById('g').click(); 0");
    ASSERT_TRUE(attendre([&] { return demandes.size() == 2; }, 5s));
    // The order of the requests follows the clicks: `f` has the `multiple` attribute, `g` does
    // not.
    EXPECT_TRUE(demandes[0].plusieurs);
    EXPECT_FALSE(demandes[1].plusieurs);
    laisserTourner(200ms);
    EXPECT_EQ(evaluer(*vue_, "document.getElementById('g').files.length"), "0");
}

TEST_F(VueE2e, EvaluationQuiNeRevientPasFinitParLeDelai) {
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/a.html")));
    auto* webkit = dynamic_cast<VueWebkit*>(vue_.get());
    // The delay is set through the concrete WebKit class, and shortened so that the endless loop
    // is given up well within the 5 s wait.
    webkit->delaiEvaluation(500ms);
    int appels = 0;
    // A starting text other than `nullopt` proves that the callback itself wrote the empty result.
    std::optional<std::string> resultat = "pas encore";
    vue_->evaluer("while (true) {}", [&](std::optional<std::string> r) {
        ++appels;
        resultat = r;
    });
    EXPECT_TRUE(attendre([&] { return appels > 0; }, 5s));
    EXPECT_EQ(resultat, std::nullopt);
    // More time passes here so that a second call, from the script's own end after the time-out,
    // would be counted.
    laisserTourner(300ms);
    EXPECT_EQ(appels, 1);
}

TEST_F(VueE2e, ReponseQueLeMoteurNeSaitPasMontrerDevientUnTelechargement) {
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/liens.html")));
    std::vector<std::string> suggeres;
    std::vector<fs::path> places;
    int finis = 0, echecs = 0;
    // `apres` hands over ownership of each timer, and this list keeps them until the test ends so
    // that the delayed answers can arrive.
    std::vector<std::unique_ptr<Minuterie>> attentes;
    vue_->telechargement.connect([&](Telechargement& t) {
        t.destination = [&](const std::string& nom, Telechargement::Reponse repondre) {
            suggeres.push_back(nom);
            auto chemin = reservations_.reserver(nom);
            if (chemin) places.push_back(*chemin);
            // Answered a while later, as when the user is asked first: the download waits.
            attentes.push_back(horlogeSysteme().apres(300ms, [repondre, chemin] {
                // A reservation that failed is passed on as `nullopt`, which refuses the download.
                repondre(chemin ? std::optional<std::string>(chemin->string()) : std::nullopt);
            }));
        };
        t.fini.connect([&] { ++finis; });
        t.echoue.connect([&] { ++echecs; });
    });
    evaluer(*vue_, "document.getElementById('inconnu').click(); 0");
    ASSERT_TRUE(attendre([&] { return finis == 1; }, 10s));
    // The page stays.
    EXPECT_EQ(vue_->adresse(), serveur_.adresse("/liens.html"));
    EXPECT_EQ(vue_->titre(), "Liens");
    const fs::path telechargements = temp_ / "maison" / "Downloads";
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0], telechargements / "fichier.bin");
    EXPECT_EQ(DossierTemp::lire(places[0]), "OCTETS");

    // Same again: a new name, the first file untouched.
    evaluer(*vue_, "document.getElementById('inconnu').click(); 0");
    ASSERT_TRUE(attendre([&] { return finis == 2; }, 10s));
    EXPECT_EQ(places.back(), telechargements / "fichier (1).bin");

    // A name from the network that tries to climb out lands in the folder all the same.
    vue_->charger(serveur_.adresse("/piece.bin"));
    ASSERT_TRUE(attendre([&] { return finis == 3; }, 10s));
    // Just the folder is compared, leaving the exact file name open; the content check then shows
    // that the reserved path received the bytes.
    EXPECT_EQ(places.back().parent_path(), telechargements);
    EXPECT_EQ(DossierTemp::lire(places.back()), "PIECE");
    EXPECT_FALSE(fs::exists(temp_ / "evasion.txt"));
    EXPECT_EQ(echecs, 0);
}

// Answering `nullopt` must end the download through `echoue`, after a single question and without
// `fini`. The extra 200 ms would let a late notice or a stray file appear.
TEST_F(VueE2e, TelechargementRefuseSansDestination) {
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/liens.html")));
    int finis = 0, echecs = 0, demandes = 0;
    vue_->telechargement.connect([&](Telechargement& t) {
        t.destination = [&](const std::string&, Telechargement::Reponse repondre) {
            ++demandes;
            repondre(std::nullopt);
        };
        t.fini.connect([&] { ++finis; });
        t.echoue.connect([&] { ++echecs; });
    });
    evaluer(*vue_, "document.getElementById('inconnu').click(); 0");
    ASSERT_TRUE(attendre([&] { return echecs == 1; }, 10s));
    laisserTourner(200ms);
    EXPECT_EQ(demandes, 1);
    EXPECT_EQ(finis, 0);
    EXPECT_FALSE(fs::exists(temp_ / "maison" / "Downloads" / "fichier.bin"));
}

// The target is an HTML page the engine can display, so the `download` attribute alone makes this
// a download. The unchanged title shows that the click did not navigate.
TEST_F(VueE2e, LienAvecAttributDownloadTelecharge) {
    ASSERT_TRUE(charger(*vue_, serveur_.adresse("/liens.html")));
    std::optional<std::string> suggere;
    vue_->telechargement.connect([&](Telechargement& t) {
        t.destination = [&](const std::string& nom, Telechargement::Reponse repondre) {
            suggere = nom;
            repondre((temp_ / "note.txt").string());
        };
    });
    evaluer(*vue_, "document.getElementById('attribut').click(); 0");
    ASSERT_TRUE(attendre([&] { return suggere.has_value(); }, 10s));
    EXPECT_EQ(*suggere, "note.txt");
    EXPECT_EQ(vue_->titre(), "Liens");
}

// The gtkmm wrapper neither keeps the web view alive nor dies before it.
TEST_F(VueE2e, LeWidgetNeRetientPasLaVue) {
    auto vue = moteur_->fabrique().creer();
    Gtk::Widget* widget = vue->widget();
    ASSERT_NE(widget, nullptr);
    // The wrapper must stand for the very GTK object the view holds, not for a container around
    // it; otherwise the weak reference below would watch the wrong object.
    EXPECT_EQ(widget->gobj(), GTK_WIDGET(dynamic_cast<VueWebkit*>(vue.get())->webkit()));
    bool finie = false;
    // GObject takes a plain C function here, so the lambda captures nothing and receives the flag
    // through the user data pointer. It runs when the widget is disposed of.
    g_object_weak_ref(G_OBJECT(widget->gobj()), [](gpointer f, GObject*) { *static_cast<bool*>(f) = true; }, &finie);
    // `widget` is a bare pointer and must not be used from here on.
    vue.reset();
    EXPECT_TRUE(attendre([&] { return finie; }, 5s));
}

}  // namespace
}  // namespace sorvenia
