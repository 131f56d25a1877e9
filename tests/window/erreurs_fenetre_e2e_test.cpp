// What the user sees of failed loads and of the connection in a real window: typed text
// without a scheme lands on a plain HTTP server marked "Non sécurisé", a secure page gets the
// padlock, and the pages of failed loads name the problem in the tab and are no visits.

#include <gtest/gtest.h>

#include "history/repli_http.hpp"
#include "support/banc_fenetres.hpp"
#include "support/processus_enfant.hpp"
#include "support/serveur_http_brut.hpp"
#include "support/serveur_tls.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class ErreursFenetreE2e : public test::BancFenetres {
protected:
    // Puts `texte` in the field and presses Return, as the user would.
    void taper(Fenetre& f, const std::string& texte) {
        test::EntreesX11 x;
        x.focaliser(f);
        f.allerBarreAdresse();
        f.champ().set_text(texte);
        x.taper({XK_Return});
    }
    static bool chargee(Fenetre& f, const std::string& titre) {
        auto* o = f.onglets().actif();
        return o && o->titre == titre && !o->charge;
    }
};

TEST_F(ErreursFenetreE2e, LeChampMarqueHttpEtHttps) {
    test::ServeurHttpBrut http("<title>Locale</title>l");
    test::ServeurTls https(temp_.chemin(), test::Confiance::autoriteTest, "<title>Sure</title>s");
    auto& f = ouvrir({"sorvenia://accueil/index.html"});
    ASSERT_TRUE(attendre([&] { return !f.onglets().actif()->charge; }));
    EXPECT_EQ(f.champ().securite(), Securite::aucune);  // our own page

    const std::string port = std::to_string(http.port());
    for (const std::string& tape : {"127.0.0.1:" + port + "/x", "localhost:" + port + "/x"}) {
        taper(f, tape);
        ASSERT_TRUE(attendre([&] { return chargee(f, "Locale"); })) << tape;
        EXPECT_EQ(f.onglets().actif()->url, "http://" + tape);
        EXPECT_TRUE(attendre([&] { return f.champ().securite() == Securite::nonSure; }, 2s)) << tape;
    }
    EXPECT_TRUE(f.repliHttp().seulementHttp("127.0.0.1"));

    taper(f, https.adresse("/x"));
    ASSERT_TRUE(attendre([&] { return chargee(f, "Sure"); }));
    EXPECT_TRUE(attendre([&] { return f.champ().securite() == Securite::sure; }, 2s));
}

TEST_F(ErreursFenetreE2e, PagesDEchecTitreesEtHorsDeLHistorique) {
    const std::string refusee = "http://127.0.0.1:" + std::to_string(test::portLibre()) + "/x";
    auto& f = ouvrir({refusee});
    ASSERT_TRUE(attendre([&] { return chargee(f, "Connexion refusée"); }));
    EXPECT_EQ(f.get_title().raw(), "Connexion refusée");
    EXPECT_EQ(f.onglets().actif()->url, refusee);
    EXPECT_EQ(f.champ().get_text().raw(), refusee);
    EXPECT_EQ(f.champ().securite(), Securite::aucune);

    // A port the engine refuses keeps its address too, for the session as for the field.
    taper(f, "http://127.0.0.1:25/x");
    ASSERT_TRUE(attendre([&] { return chargee(f, "Port non autorisé"); }));
    EXPECT_EQ(f.onglets().actif()->url, "http://127.0.0.1:25/x");
    taper(f, "http://nulle-part.invalid/");
    ASSERT_TRUE(attendre([&] { return chargee(f, "Site introuvable"); }));
    laisserTourner(2s);  // past the history's delay
    EXPECT_TRUE(historique().chercher("").empty());
}

}  // namespace
}  // namespace sorvenia
