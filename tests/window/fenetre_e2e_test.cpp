// A browser window on the real engine and a loopback server: an unloaded tab's web process
// goes, pop-ups become tabs, visits reach the history, downloads land in Downloads, and a
// page's alert waits for its dialog.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>
#include <gtkmm/init.h>

#include "engine/logique/telechargements.hpp"
#include "engine/moteur.hpp"
#include "history/historique.hpp"
#include "platform/applications.hpp"
#include "platform/horloge_glib.hpp"
#include "support/webkit_banc.hpp"
#include "window/fenetre.hpp"
#include "window/logique/studio.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The web content processes started on our behalf (the engine starts them through its
// sandbox, so they are descendants rather than children).
int processusWeb() {
    const auto moi = std::to_string(::getpid());
    int n = 0;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const auto pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream comm(e.path() / "comm");
        std::string nom;
        std::getline(comm, nom);
        if (nom != "WebKitWebProces") continue;
        // Walk up the parents until ours or the top.
        std::string courant = pid;
        for (int i = 0; i < 16 && courant != "0" && courant != "1"; ++i) {
            if (courant == moi) {
                ++n;
                break;
            }
            std::ifstream stat("/proc/" + courant + "/stat");
            std::string ligne;
            std::getline(stat, ligne);
            const auto fin = ligne.rfind(')');
            if (fin == std::string::npos) break;
            std::istringstream reste(ligne.substr(fin + 2));
            std::string etat;
            reste >> etat >> courant;
        }
    }
    return n;
}

class FenetreE2e : public test::BancWebkit {
protected:
    FenetreE2e() {
        Gtk::init_gtkmm_internals();
        Historique::redefinir(application() / "historique.jsonl");
        serveur_.page("/a.html", "text/html", "<title>Page A</title><p>A</p>");
        serveur_.page("/b.html", "text/html", "<title>Page B</title><p>B</p>");
        serveur_.page("/ouvre.html", "text/html",
                      "<title>Ouvre</title><a id=l href='/b.html' target=_blank>b</a>"
                      "<a id=d href='/archive.bin'>d</a>");
        serveur_.page("/archive.bin", "application/octet-stream", std::string(4096, 'z'));
        serveur_.page("/alerte.html", "text/html",
                      "<title>avant</title><script>setTimeout(function () { alert('Coucou.'); "
                      "document.title = 'apres'; }, 10)</script>");
        moteur_ = std::make_unique<Moteur>(reglages(), [this] {
            const auto& t = fenetres_.toutes();
            return std::vector<DestinatairePont*>(t.begin(), t.end());
        });
    }
    ~FenetreE2e() override {
        fenetres_.detruireToutes();
        laisserTourner(100ms);
        Historique::redefinir();
    }

    Fenetre& fenetre(const std::vector<std::string>& adresses) {
        auto& f = fenetres_.creer(adresses, Services{moteur_->fabrique(), reglages(), horlogeSysteme(),
                                                    studio_,
                                                    [](const std::string& u, const std::string& ti) {
                                                        Historique::ajouter(u, ti);
                                                    },
                                                    [](const std::string& n) {
                                                        return destinationTelechargement(n);
                                                    }});
        f.present();
        return f;
    }
    static bool charge(Onglet& o) { return o.vue && !o.charge && !o.url.empty() && o.titre != "Nouvel onglet"; }

    DetecteurDaw studio_{applicationsBureau(), horlogeSysteme()};
    Fenetres fenetres_;
    std::unique_ptr<Moteur> moteur_;
};

TEST_F(FenetreE2e, DechargerLibereLeProcessusWeb) {
    // Two sites: each page has a web process of its own.
    auto& f = fenetre({serveur_.adresse("/a.html", "un.localhost"), serveur_.adresse("/b.html", "deux.localhost")});
    auto& a = *f.onglets().onglets()[0];
    auto& b = *f.onglets().onglets()[1];
    ASSERT_TRUE(attendre([&] { return charge(a) && charge(b); }));
    const int avant = processusWeb();
    ASSERT_GE(avant, 2);
    f.onglets().decharger(a);
    EXPECT_EQ(a.vue, nullptr);
    EXPECT_TRUE(attendre([&] { return processusWeb() < avant; }, 10s)) << avant << " processus";
    EXPECT_EQ(a.titre, "Page A");

    f.onglets().activer(a);  // shown again: loaded anew
    EXPECT_TRUE(attendre([&] { return charge(a) && a.vue->titre() == "Page A"; }));
}

TEST_F(FenetreE2e, VisiteEnregistreeEtPopupEnOnglet) {
    auto& f = fenetre({serveur_.adresse("/ouvre.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    ASSERT_TRUE(attendre([&] { return !Historique::chercher("").empty(); }, 5s));
    EXPECT_EQ(Historique::chercher("")[0].u, serveur_.adresse("/ouvre.html"));
    EXPECT_EQ(Historique::chercher("")[0].ti, "Ouvre");

    evaluer(*o.vue, "document.getElementById('l').click(); 0");
    ASSERT_TRUE(attendre([&] { return f.onglets().onglets().size() == 2; }));
    auto& popup = *f.onglets().onglets()[1];
    EXPECT_EQ(f.onglets().actif(), &popup);
    EXPECT_TRUE(attendre([&] { return popup.titre == "Page B"; }));
    EXPECT_EQ(popup.url, serveur_.adresse("/b.html"));
}

TEST_F(FenetreE2e, TelechargementDansTelechargements) {
    auto& f = fenetre({serveur_.adresse("/ouvre.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    const auto dossier = dossierTelechargements();
    ASSERT_TRUE(dossier);
    evaluer(*o.vue, "document.getElementById('d').click(); 0");
    const auto fichier = *dossier / "archive.bin";
    ASSERT_TRUE(attendre([&] { return fs::exists(fichier) && fs::file_size(fichier) == 4096; }));
    EXPECT_EQ(f.onglets().onglets().size(), 1u);  // the page stays
    EXPECT_TRUE(attendre([&] { return f.bulle().etat().texte() == "Téléchargement terminé, dans Téléchargements."; }));
}

TEST_F(FenetreE2e, LAlerteAttendSonDialogue) {
    auto& f = fenetre({serveur_.adresse("/alerte.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    laisserTourner(200ms);
    EXPECT_EQ(o.titre, "avant");
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_TRUE(attendre([&] { return o.titre == "apres"; }));
}

}  // namespace
}  // namespace sorvenia
