// A page's text prompt and its leave-page question on the real engine, in a real window: the
// prompt's card gives the page what was typed; a page the user touched and that asks before
// being left is asked about when its tab is closed (also from behind), reloaded or sent
// elsewhere, a window closing asks once for all its pages, and a page stuck in a script holds
// nobody back.

#include <gtest/gtest.h>

#include "support/banc_fenetres.hpp"
#include "window/fenetre.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class DepartE2e : public test::BancFenetres {
protected:
    DepartE2e() {
        serveur_.page("/a.html", "text/html", "<title>Page A</title><p>A</p>");
        serveur_.page("/b.html", "text/html", "<title>Page B</title><p>B</p>");
        serveur_.page("/retient.html", "text/html",
                      "<title>Brouillon</title><textarea id=t style='width: 400px; height: 200px'></textarea>"
                      "<script>addEventListener('beforeunload', function (e) { e.preventDefault(); "
                      "e.returnValue = ''; });</script>");
        moteur();
    }

    // A real click on the page, so that the engine lets it ask before being left.
    void toucher(Fenetre& f, Onglet& o) {
        x_.focaliser(f);
        x_.cliquer(*o.vue->widget(), 100, 100);
    }
    static bool charge(const Onglet& o) { return o.vue && !o.vue->enChargement() && !o.charge; }
    static std::optional<std::string> entete(Fenetre& f) {
        const auto a = f.dialogues().apercu();
        if (a.empty()) return std::nullopt;
        return a.front().entete;
    }

    test::EntreesX11 x_;
};

TEST_F(DepartE2e, InviteDonneALaPageCeQuiEstSaisi) {
    auto& f = ouvrir({serveur_.adresse("/a.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    auto resultat = std::make_shared<std::optional<std::string>>();
    o.vue->evaluer("prompt('Ton prénom ?', 'Léa')", [resultat](std::optional<std::string> r) { *resultat = r; });
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    const auto a = f.dialogues().apercu().at(0);
    EXPECT_EQ(a.texte, "Ton prénom ?");
    EXPECT_EQ(a.saisie, "Léa");  // the page's proposal, to change
    EXPECT_TRUE(a.montre);
    f.dialogues().ecrire("Marc");
    f.dialogues().repondre(GTK_RESPONSE_OK);
    ASSERT_TRUE(attendre([&] { return resultat->has_value(); }));
    EXPECT_EQ(**resultat, "\"Marc\"");

    // Cancelled, the page gets null; an empty answer is a text all the same.
    resultat->reset();
    o.vue->evaluer("prompt('Encore ?')", [resultat](std::optional<std::string> r) { *resultat = r; });
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(attendre([&] { return resultat->has_value(); }));
    EXPECT_EQ(**resultat, "null");
    resultat->reset();
    o.vue->evaluer("prompt('Vide ?', 'x')", [resultat](std::optional<std::string> r) { *resultat = r; });
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    f.dialogues().ecrire("");
    f.dialogues().repondre(GTK_RESPONSE_OK);
    ASSERT_TRUE(attendre([&] { return resultat->has_value(); }));
    EXPECT_EQ(**resultat, "\"\"");
}

TEST_F(DepartE2e, FermerUnOngletDemandeALaPageTouchee) {
    auto& f = ouvrir({serveur_.adresse("/retient.html"), serveur_.adresse("/retient.html")});
    auto& derriere = *f.onglets().onglets()[0];
    auto& devant = *f.onglets().onglets()[1];
    ASSERT_TRUE(attendre([&] { return charge(derriere) && charge(devant); }));

    // Never touched: it goes without a word.
    f.onglets().demanderFermeture(devant);
    ASSERT_TRUE(attendre([&] { return f.onglets().onglets().size() == 1; }));
    EXPECT_EQ(f.dialogues().ouverts(), 0u);

    auto& encore = f.onglets().ouvrir(serveur_.adresse("/retient.html"));
    ASSERT_TRUE(attendre([&] { return charge(encore); }));
    toucher(f, encore);
    f.onglets().demanderFermeture(encore);
    ASSERT_TRUE(attendre([&] { return entete(f) == "Quitter cette page ?"; }));
    EXPECT_EQ(f.dialogues().apercu().at(0).texte, "Ce que tu as saisi pourrait être perdu.");
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);  // "Rester sur la page"
    laisserTourner(300ms);
    EXPECT_EQ(f.onglets().onglets().size(), 2u);
    f.onglets().demanderFermeture(encore);
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    f.dialogues().repondre(GTK_RESPONSE_OK);  // "Quitter la page"
    ASSERT_TRUE(attendre([&] { return f.onglets().onglets().size() == 1; }));

    // A tab behind that asks comes to the front with its question.
    auto& autre = f.onglets().ouvrir(serveur_.adresse("/a.html"));
    ASSERT_TRUE(attendre([&] { return charge(autre); }));
    f.onglets().activer(derriere);
    toucher(f, derriere);
    f.onglets().activer(autre);
    f.onglets().demanderFermeture(derriere);
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    EXPECT_EQ(f.onglets().actif(), &derriere);
    EXPECT_TRUE(f.dialogues().apercu().at(0).montre);
    f.dialogues().repondre(GTK_RESPONSE_OK);
    ASSERT_TRUE(attendre([&] { return f.onglets().onglets().size() == 1; }));
    EXPECT_EQ(f.onglets().actif(), &autre);
}

TEST_F(DepartE2e, RechargerOuAllerAilleursDemandeAussi) {
    auto& f = ouvrir({serveur_.adresse("/retient.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    toucher(f, o);
    evaluer(*o.vue, "window.marque = 1");

    f.onglets().recharger();
    ASSERT_TRUE(attendre([&] { return entete(f) == "Quitter cette page ?"; }));
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    laisserTourner(300ms);
    EXPECT_EQ(evaluer(*o.vue, "window.marque"), "1");  // still the same page

    o.vue->charger(serveur_.adresse("/b.html"));
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    f.dialogues().repondre(GTK_RESPONSE_OK);
    ASSERT_TRUE(attendre([&] { return o.titre == "Page B"; }));
}

TEST_F(DepartE2e, UneFenetreQuiFermeDemandeUneFoisPourToutes) {
    auto& f = ouvrir({serveur_.adresse("/retient.html"), serveur_.adresse("/retient.html")});
    std::vector<Onglet*> onglets;
    for (const auto& o : f.onglets().onglets()) onglets.push_back(o.get());
    for (auto* o : onglets) ASSERT_TRUE(attendre([&] { return charge(*o); }));
    for (auto* o : {onglets[1], onglets[0]}) {
        f.onglets().activer(*o);
        toucher(f, *o);
    }
    f.onglets().activer(*onglets[1]);

    f.close();  // the window's button, or the desktop
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    const auto a = f.dialogues().apercu().at(0);
    EXPECT_EQ(a.entete, "Fermer la fenêtre ?");
    EXPECT_EQ(a.texte, "Ce que tu as saisi dans 2 onglets pourrait être perdu.");
    EXPECT_EQ(f.onglets().actif(), onglets[0]);  // the first page concerned is shown
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    laisserTourner(300ms);
    EXPECT_FALSE(f.fermee());
    EXPECT_EQ(f.onglets().onglets().size(), 2u);

    f.close();
    ASSERT_TRUE(attendre([&] { return f.dialogues().ouverts() == 1; }));
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_TRUE(attendre([&] { return f.fermee(); }));
}

TEST_F(DepartE2e, UnePageBloqueeNeRetientPersonne) {
    auto& f = ouvrir({serveur_.adresse("/retient.html"), serveur_.adresse("/a.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o) && charge(*f.onglets().onglets()[1]); }));
    f.onglets().activer(o);
    toucher(f, o);
    o.vue->evaluer("setTimeout(function () { for (;;) {} }, 0); 0");
    laisserTourner(200ms);
    f.onglets().demanderFermeture(o);
    EXPECT_TRUE(attendre([&] { return f.onglets().onglets().size() == 1; }, 10s));
    EXPECT_EQ(f.dialogues().ouverts(), 0u);
}

}  // namespace
}  // namespace sorvenia
