// Quitting the whole browser while a real download runs: asked first, and once quitting, the
// download stops and leaves neither its file nor its partial file; the list, read again as
// the next run reads it, says it was cancelled.

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <gtkmm/application.h>

#include "app/delegue.hpp"
#include "engine/logique/telechargements.hpp"
#include "engine/moteur.hpp"
#include "platform/applications.hpp"
#include "platform/horloge_glib.hpp"
#include "support/webkit_banc.hpp"
#include "window/fenetre.hpp"
#include "window/logique/liste_telechargements.hpp"

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The members form one chain: the engine makes the views, the delegate opens the windows, and the
// download list, handed over last in the launch settings, records what the page starts.
class QuitterTelechargementsE2e : public test::BancWebkit {
protected:
    QuitterTelechargementsE2e()
        : application_(Gtk::Application::create(identifiant(), Gio::Application::Flags::NON_UNIQUE)),
          liste_(horlogeSysteme(), fichier()),
          moteur_(reglages(), chemins(),
                  [this] {
                      // delegue_ is declared after moteur_, so it does not exist yet when this
                      // lambda is made. The lambda must not be called before the constructor's
                      // initialisers are done.
                      const auto& t = delegue_.fenetres().toutes();
                      return std::vector<DestinatairePont*>(t.begin(), t.end());
                  }),
          delegue_(application_, Delegue::Lancement{
                                     [this](Fenetres&) -> FabriqueVues& { return moteur_.fabrique(); },
                                     reglages(),
                                     historique(),
                                     chemins().fichiers,
                                     horlogeSysteme(),
                                     applicationsBureau(),
                                     [](const std::string&, const std::string&) {},
                                     {},
                                     [] {},
                                     {},
                                     nullptr,
                                     nullptr,
                                     {},
                                     {},
                                     nullptr,
                                     nullptr,
                                     &liste_}) {
        // The attachment header makes the engine download the file instead of showing it. The
        // transfer has to outlast the dialog and the 300 ms wait, or there would be nothing left
        // to cancel.
        serveur_.lente("/long.bin", "application/octet-stream", 2000000, 10000, 50ms, std::nullopt,
                       {{"Content-Disposition", "attachment; filename=\"long.bin\""}});
        serveur_.page("/page.html", "text/html", "<title>Page</title><a id=d href='/long.bin'>d</a>");
    }
    // Quits and lets the loop turn while the members still exist, even when a failed ASSERT ended
    // the test early. After a full run this is the second call to quitter().
    ~QuitterTelechargementsE2e() override {
        delegue_.quitter();
        laisserTourner(100ms);
    }
    // Static because it runs in the initialiser list. The counter gives each fixture its own
    // identifier, ending in 1 for the first.
    static std::string identifiant() {
        static int n = 0;
        return "fr.sorvenia.EssaisQuitterTelechargements" + std::to_string(++n);
    }
    fs::path fichier() const { return application() / "telechargements.json"; }

    // Declaration order matters: the delegate holds the address of liste_ and reaches moteur_, so
    // it comes last and is destroyed first.
    Glib::RefPtr<Gtk::Application> application_;
    ListeTelechargements liste_;
    Moteur moteur_;
    Delegue delegue_;
};

TEST_F(QuitterTelechargementsE2e, DemandeDAbordPuisNeLaisseRienDerriere) {
    application_->register_application();
    delegue_.ouvrirAdresses({serveur_.adresse("/page.html")});
    delegue_.terminerLancement();
    auto& f = *delegue_.fenetres().toutes().front();
    auto& o = *f.onglets().actif();
    ASSERT_TRUE(attendre([&] { return o.vue && !o.vue->enChargement() && o.titre == "Page"; }));
    evaluer(*o.vue, "document.getElementById('d').click(); 0");
    // Bytes must have arrived, not just the entry, so that quitting interrupts a transfer under
    // way.
    ASSERT_TRUE(attendre([&] { return liste_.enCours() == 1 && liste_.entrees().front().recus > 0; }));
    const fs::path chemin = liste_.entrees().front().chemin;
    // Seeing the partial file now gives its absence at the end a meaning: it was removed, not
    // never written.
    ASSERT_TRUE(attendre([&] { return fs::exists(cheminPartiel(chemin)); }));

    delegue_.demanderQuitter();
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    EXPECT_EQ(f.dialogues().apercu().at(0).entete, "Quitter SORVENIA ?");
    EXPECT_EQ(f.dialogues().apercu().at(0).texte, "Un téléchargement en cours sera annulé.");
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    // Leaves time for a wrongly started quit to stop the download.
    laisserTourner(300ms);
    EXPECT_EQ(liste_.enCours(), 1u);  // still running

    delegue_.quitter();  // what the application runs once the user confirmed
    // Checked without turning the loop: the entry must leave the running state within quitter()
    // itself, while the files may take up to 10 s to go.
    EXPECT_EQ(liste_.enCours(), 0u);
    EXPECT_TRUE(attendre([&] {
        std::error_code e;
        return !fs::exists(chemin, e) && !fs::exists(cheminPartiel(chemin), e) &&
               !fs::exists(cheminPartiel(chemin).string() + kSuffixeTemporaire, e);
    }, 10s));
    // A second list on the same file sees only what was written to disk, not the state liste_
    // holds in memory.
    ListeTelechargements relue(horlogeSysteme(), fichier());
    ASSERT_EQ(relue.entrees().size(), 1u);
    EXPECT_EQ(relue.entrees()[0].etat, EtatTelechargement::annule);
}

}  // namespace
}  // namespace sorvenia
