// The downloads button and panel in a real window with fake views and fake downloads: the
// button comes with the first download, its ring follows their progress at the list's pace,
// the panel's rows say what each download is at and offer what it allows.

#include "app/banc_application.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;

class TelechargementsGui : public BancApplication {
public:
    Fenetre& ouvrir(const std::vector<std::string>& adresses) {
        auto& f = seuleFenetre(adresses);
        x.focaliser(f);
        return f;
    }
    static void presser(Gtk::Button* b) {
        ASSERT_NE(b, nullptr);
        g_signal_emit_by_name(b->gobj(), "clicked");
        laisser();
    }
    EntreesX11 x;
};

TEST_F(TelechargementsGui, LeBoutonEtSonAnneauSuiventLesTelechargements) {
    auto& f = ouvrir({"https://a.test/"});
    auto& v = vue(onglet(f, 0));
    auto* bouton = f.bouton("telechargements");
    EXPECT_FALSE(bouton->get_visible());
    const double champ = f.champ().get_width();

    auto& t = v.telecharger("rapport.pdf");
    ASSERT_TRUE(t.reponse);
    ASSERT_TRUE(attendre([&] { return bouton->get_width() > 0; }));
    EXPECT_EQ(f.champ().get_width(), champ - 34);  // the field makes room for it
    EXPECT_TRUE(f.anneauTelechargements().enCours());
    EXPECT_FALSE(f.anneauTelechargements().fraction());  // no size known yet

    t.progresser(250000, 1000000);
    EXPECT_EQ(f.anneauTelechargements().fraction(), 0.25);
    // The engine's next notices within the quarter second wait for it, the last one shown.
    t.progresser(400000, 1000000);
    t.progresser(500000, 1000000);
    EXPECT_EQ(f.anneauTelechargements().fraction(), 0.25);
    horloge.avancer(250ms);
    EXPECT_EQ(f.anneauTelechargements().fraction(), 0.5);

    // Two running: the ring shows them together.
    auto& deux = v.telecharger("photos.zip", 1);
    deux.progresser(0, 1000000);
    EXPECT_EQ(f.anneauTelechargements().fraction(), 0.25);
    t.terminer();
    deux.echouer(Telechargement::Echec::reseau);
    EXPECT_FALSE(f.anneauTelechargements().enCours());
    EXPECT_TRUE(bouton->get_visible());  // what is over stays listed
}

// Ctrl+J opens the panel, once there is something in it; before, the bubble says so.
TEST_F(TelechargementsGui, CtrlJOuvreLePanneau) {
    auto& f = ouvrir({"https://a.test/"});
    x.taper({XK_Control_L, XK_j});
    EXPECT_EQ(f.bulle().etat().texte(), "Aucun téléchargement pour l'instant.");
    EXPECT_FALSE(f.panneauTelechargements()->get_visible());
    vue(onglet(f, 0)).telecharger("rapport.pdf");
    ASSERT_TRUE(attendre([&] { return f.bouton("telechargements")->get_mapped(); }));
    x.taper({XK_Control_L, XK_j});
    EXPECT_TRUE(attendre([&] { return f.panneauTelechargements()->get_visible(); }));
}

TEST_F(TelechargementsGui, LesLignesDuPanneauEtLeursActions) {
    auto& f = ouvrir({"https://a.test/"});
    auto& v = vue(onglet(f, 0));
    auto& a = v.telecharger("rapport.pdf");
    auto& b = v.telecharger("photos.zip", 1);
    const auto ida = telechargements.entrees()[1].id, idb = telechargements.entrees()[0].id;
    a.progresser(500000, 1000000);
    f.ouvrirTelechargements();
    auto& p = *f.panneauTelechargements();
    ASSERT_TRUE(attendre([&] { return p.get_visible(); }));
    EXPECT_EQ(p.ids(), (std::vector<std::uint64_t>{idb, ida}));  // newest first
    EXPECT_EQ(p.nom(ida), "rapport.pdf");
    EXPECT_EQ(p.detail(ida), "500 Ko sur 1,0 Mo");
    EXPECT_EQ(p.barre(ida), 0.5);
    EXPECT_EQ(p.detail(idb), "0 o");
    EXPECT_TRUE(p.action(ida, "Annuler"));
    EXPECT_FALSE(p.action(ida, "Réessayer"));
    EXPECT_FALSE(p.effacer().get_sensitive());  // nothing over yet

    // Progress redraws the row in place.
    horloge.avancer(1s);
    a.progresser(800000, 1000000);
    EXPECT_EQ(p.barre(ida), 0.8);
    EXPECT_EQ(p.detail(ida).rfind("800 Ko sur 1,0 Mo — ", 0), 0u) << p.detail(ida);

    presser(p.action(ida, "Annuler"));
    EXPECT_EQ(a.annulations, 1);
    EXPECT_EQ(p.detail(ida), "Annulé.");
    EXPECT_FALSE(p.action(ida, "Annuler"));
    presser(p.action(ida, "Réessayer"));
    EXPECT_EQ(v.telechargementsDemandes, std::vector<std::string>{"https://fichiers.test/rapport.pdf"});

    // Finished: its size and site, and the bubble offers to show it.
    DossierTemp::ecrire(dossier() / "photos.zip", "zip");
    b.terminer();
    EXPECT_EQ(p.detail(idb), "3 o — fichiers.test");
    EXPECT_TRUE(p.action(idb, "Ouvrir") && p.action(idb, "Afficher dans le dossier"));
    EXPECT_EQ(f.bulle().etat().texte(), "Téléchargement terminé, dans Téléchargements.");
    EXPECT_EQ(f.bulle().etat().action(), "Afficher");

    // A failure says so in the bubble, whose button downloads it again from its tab.
    auto& c = v.telecharger("casse.bin", 2);
    c.echouer(Telechargement::Echec::reseau);
    EXPECT_EQ(f.bulle().etat().texte(), "Échec du téléchargement de casse.bin.");
    EXPECT_EQ(f.bulle().etat().action(), "Réessayer");
    const auto zone = f.bulle().zoneAction();
    f.bulle().pression(zone.milieuX(), zone.milieuY());
    EXPECT_EQ(v.telechargementsDemandes.back(), "https://fichiers.test/casse.bin");
    ASSERT_TRUE(attendre([&] { return p.ids().size() == 3; }));
    EXPECT_EQ(p.detail(p.ids()[0]), "Échec : connexion interrompue.");

    presser(p.action(idb, "Retirer de la liste"));
    EXPECT_EQ(p.ids().size(), 2u);
    EXPECT_TRUE(p.effacer().get_sensitive());
    presser(&p.effacer());
    EXPECT_TRUE(p.ids().empty());
    EXPECT_TRUE(telechargements.entrees().empty());
    ASSERT_TRUE(attendre([&] { return !f.bouton("telechargements")->get_visible(); }));
}

}  // namespace
}  // namespace sorvenia::test
