// A page's text prompt and its leave-page question in a real window with fake views: the
// prompt's field takes the user's keys; closing a tab whose page asks shows the question over
// that tab, from behind too; a window or the whole browser closing asks once for every page
// that would lose typed text.

#include "app/banc_application.hpp"
#include "engine/logique/telechargements.hpp"
#include "views/logique/geometrie_bandeau.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

class DepartGui : public BancApplication {
public:
    Fenetre& ouvrir(const std::vector<std::string>& adresses) {
        auto& f = seuleFenetre(adresses);
        x.focaliser(f);
        return f;
    }
    EntreesX11 x;
};

TEST_F(DepartGui, LInvitePrendLesTouchesDeLUtilisateur) {
    auto& f = ouvrir({"https://a.test/"});
    auto& v = vue(onglet(f, 0));
    v.visiter("https://a.test/", "A");
    auto invite = v.inviter("Ton prénom ?", "Léa");
    ASSERT_EQ(f.dialogues().ouverts(), 1u);
    auto apercu = [&] { return f.dialogues().apercu().at(0); };
    EXPECT_EQ(apercu().entete, "Message de https://a.test :");
    EXPECT_EQ(apercu().saisie, "Léa");
    laisser();
    // The field has the keyboard.
    x.taper({XK_Control_L, XK_a});
    x.taper({XK_m});
    x.taper({XK_o});
    x.taper({XK_i});
    EXPECT_TRUE(attendre([&] { return apercu().saisie == "moi"; })) << apercu().saisie.value_or("-");
    x.taper({XK_Return});
    EXPECT_TRUE(attendre([&] { return invite->appels == 1; }));
    ASSERT_TRUE(invite->texte.has_value());
    EXPECT_EQ(*invite->texte, "moi");

    auto annulee = v.inviter("Encore ?", "");
    laisser();
    x.taper({XK_Escape});
    EXPECT_TRUE(attendre([&] { return annulee->appels == 1; }));
    ASSERT_TRUE(annulee->texte.has_value());
    EXPECT_EQ(*annulee->texte, std::nullopt);

    // Closing the tab answers as cancelled, once.
    auto derniere = v.inviter("Et ?", "x");
    f.onglets().fermer(onglet(f, 0));
    fenetres().viderCorbeille();
    EXPECT_EQ(derniere->appels, 1);
    ASSERT_TRUE(derniere->texte.has_value());
    EXPECT_EQ(*derniere->texte, std::nullopt);
}

// The tab's cross on a tab behind: it comes to the front with its page's question; "Rester
// sur la page" keeps it, "Quitter la page" closes it. Ctrl+W does the same for the shown one.
TEST_F(DepartGui, FermerUnOngletQuiRetientDemandeDAbord) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/", "https://c.test/"});
    auto& a = vue(onglet(f, 0));
    a.retient = true;
    laisser();
    const bandeau::Geometrie g(f.bandeau().get_width(), f.bandeau().get_height(), 3);
    const auto croix = bandeau::boiteCroix(g.onglet(0));
    x.survoler(f.bandeau(), croix.x + croix.largeur / 2, croix.y + croix.hauteur / 2);
    x.cliquer(f.bandeau(), croix.x + croix.largeur / 2, croix.y + croix.hauteur / 2);
    EXPECT_EQ(f.onglets().decrire(), "0* 1 2");
    ASSERT_EQ(f.dialogues().ouverts(), 1u);
    auto apercu = [&] { return f.dialogues().apercu().at(0); };
    EXPECT_EQ(apercu().entete, "Quitter cette page ?");
    EXPECT_EQ(apercu().texte, "Ce que tu as saisi pourrait être perdu.");
    EXPECT_TRUE(apercu().montre);
    laisser();
    x.taper({XK_Escape});  // stays
    EXPECT_TRUE(attendre([&] { return a.departs == 1; }));
    EXPECT_EQ(f.onglets().decrire(), "0* 1 2");

    x.taper({XK_Control_L, XK_w});
    ASSERT_EQ(f.dialogues().ouverts(), 1u);
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_EQ(f.onglets().decrire(), "0* 1");
    EXPECT_EQ(a.departs, 2);

    // A page that lets go closes at once.
    x.taper({XK_Control_L, XK_w});
    EXPECT_EQ(f.onglets().decrire(), "0*");
    EXPECT_EQ(f.dialogues().ouverts(), 0u);
}

// A silenced page holds nobody back.
TEST_F(DepartGui, UnePageReduiteAuSilenceNeRetientPas) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    auto& b = vue(onglet(f, 1));
    b.retient = true;
    b.alerter("1");
    f.dialogues().repondre(GTK_RESPONSE_OK);
    b.alerter("2");
    ASSERT_TRUE(f.dialogues().apercu().at(0).silence);
    f.dialogues().repondre(GTK_RESPONSE_OK, true);
    f.onglets().fermerOnglet();
    EXPECT_EQ(f.onglets().decrire(), "0*");
    EXPECT_EQ(f.dialogues().ouverts(), 0u);
}

// Closing the window, then quitting: one question for every page concerned, over the first
// of them, shown; cancelled, nothing closes.
TEST_F(DepartGui, FenetreEtNavigateurDemandentUneFoisPourToutes) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/", "https://c.test/"});
    for (std::size_t i : {1u, 2u}) vue(onglet(f, i)).retient = true;
    f.onglets().activer(onglet(f, 0));
    f.close();
    ASSERT_EQ(f.dialogues().ouverts(), 1u);
    auto apercu = [&](Fenetre& w) { return w.dialogues().apercu().at(0); };
    EXPECT_EQ(apercu(f).entete, "Fermer la fenêtre ?");
    EXPECT_EQ(apercu(f).texte, "Ce que tu as saisi dans 2 onglets pourrait être perdu.");
    EXPECT_EQ(f.onglets().decrire(), "0 1* 2");
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    EXPECT_FALSE(f.fermee());

    auto& autre = delegue.nouvelleFenetre({"https://d.test/"});
    vue(onglet(autre, 0)).retient = true;
    application->activate_action("quitter");
    // Asked over the first page concerned, in the oldest window.
    ASSERT_EQ(f.dialogues().ouverts(), 1u);
    EXPECT_EQ(autre.dialogues().ouverts(), 0u);
    EXPECT_EQ(apercu(f).entete, "Quitter SORVENIA ?");
    EXPECT_EQ(apercu(f).texte, "Ce que tu as saisi dans 3 onglets pourrait être perdu.");
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    EXPECT_EQ(fenetres().toutes().size(), 2u);

    f.close();
    f.dialogues().repondre(GTK_RESPONSE_OK);
    EXPECT_TRUE(f.fermee());
}

// Downloads running: quitting says how many would be cancelled, in the same question as the
// typed text when both apply; quitting stops them and leaves no partial file.
TEST_F(DepartGui, QuitterPendantDesTelechargementsDemandeDAbord) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    auto& a = vue(onglet(f, 0)).telecharger("a.bin");
    auto& b = vue(onglet(f, 0)).telecharger("b.bin", 1);
    ASSERT_TRUE(a.reponse && b.reponse);
    const std::filesystem::path partiel = cheminPartiel(*a.reponse);
    DossierTemp::ecrire(partiel, "moitié");
    auto apercu = [&] { return f.dialogues().apercu().at(0); };

    application->activate_action("quitter");
    ASSERT_EQ(f.dialogues().ouverts(), 1u);
    EXPECT_EQ(apercu().entete, "Quitter SORVENIA ?");
    EXPECT_EQ(apercu().texte, "2 téléchargements en cours seront annulés.");
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    EXPECT_EQ(a.annulations + b.annulations, 0);

    b.terminer();
    vue(onglet(f, 1)).retient = true;
    application->activate_action("quitter");
    ASSERT_EQ(f.dialogues().ouverts(), 1u);
    EXPECT_EQ(apercu().texte,
              "Ce que tu as saisi dans un onglet pourrait être perdu. Un téléchargement en cours sera annulé.");
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    EXPECT_EQ(fenetres().toutes().size(), 1u);

    // Closing the last window quits as well: asked the same way.
    vue(onglet(f, 1)).retient = false;
    f.close();
    ASSERT_EQ(f.dialogues().ouverts(), 1u);
    EXPECT_EQ(apercu().entete, "Fermer la fenêtre ?");
    EXPECT_EQ(apercu().texte, "Un téléchargement en cours sera annulé.");
    f.dialogues().repondre(GTK_RESPONSE_CANCEL);
    EXPECT_FALSE(f.fermee());
    auto& autre = delegue.nouvelleFenetre({"https://c.test/"});
    f.close();  // another window stays: the downloads go on
    EXPECT_TRUE(f.fermee());
    EXPECT_EQ(a.annulations, 0);
    EXPECT_EQ(autre.dialogues().ouverts(), 0u);

    delegue.quitter();  // what the application runs as it quits
    EXPECT_EQ(a.annulations, 1);
    EXPECT_FALSE(std::filesystem::exists(partiel));
    EXPECT_EQ(telechargements.entrees().front().etat, EtatTelechargement::fini);
    EXPECT_EQ(telechargements.entrees().back().etat, EtatTelechargement::annule);
}

}  // namespace
}  // namespace sorvenia::test
