// The context menu's items that the window carries out, on fake views: where a link opens
// (tab, window), which tab stays in front, the search of a selection, and what a stranger's
// page may not open; the developer tools' key.

#include "app/banc_application.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

class MenuContextuelGui : public BancApplication {
public:
    Fenetre& ouvrir(const std::vector<std::string>& adresses) {
        lancer();
        fenetres().detruireToutes();
        return delegue.nouvelleFenetre(adresses);
    }
    static void choisir(Fenetre& f, std::size_t i, ActionNavigateur action, CibleContextuelle cible) {
        vue(onglet(f, i)).choixContextuel.emit(action, cible);
        laisser();
    }
};

TEST_F(MenuContextuelGui, LienDansUnNouvelOngletDerrierePlaceApresSaPage) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/", "https://c.test/"});
    f.onglets().activer(onglet(f, 1));
    ASSERT_EQ(f.onglets().decrire(), "0 1* 2");
    choisir(f, 1, ActionNavigateur::ouvrirLienOnglet, {.lien = "https://lien.test/x"});
    EXPECT_EQ(f.onglets().decrire(), "0 1* 2 3");
    EXPECT_EQ(urls(f), (std::vector<std::string>{"https://a.test/", "https://b.test/", "https://lien.test/x",
                                                  "https://c.test/"}));
    // Loaded at once, though not shown.
    EXPECT_EQ(vue(onglet(f, 2)).chargements, std::vector<std::string>{"https://lien.test/x"});
    EXPECT_TRUE(onglet(f, 1).vue->widget()->get_visible());
    EXPECT_FALSE(onglet(f, 2).vue->widget()->get_visible());

    // From a tab behind (its menu was opened before another tab came to the front).
    choisir(f, 0, ActionNavigateur::ouvrirImageOnglet, {.image = "https://a.test/i.png"});
    EXPECT_EQ(urls(f)[1], "https://a.test/i.png");
    EXPECT_EQ(f.onglets().actif(), &onglet(f, 2));  // "b" stays in front, now third
    EXPECT_EQ(f.onglets().actif()->url, "https://b.test/");
}

TEST_F(MenuContextuelGui, LienDansUneNouvelleFenetre) {
    auto& f = ouvrir({"https://a.test/"});
    choisir(f, 0, ActionNavigateur::ouvrirLienFenetre, {.lien = "https://lien.test/"});
    ASSERT_EQ(fenetres().toutes().size(), 2u);
    Fenetre& nouvelle = *fenetres().toutes().back();
    EXPECT_EQ(urls(nouvelle), std::vector<std::string>{"https://lien.test/"});
    EXPECT_EQ(vue(onglet(nouvelle, 0)).chargements, std::vector<std::string>{"https://lien.test/"});
    EXPECT_TRUE(nouvelle.get_visible());
    EXPECT_EQ(f.onglets().onglets().size(), 1u);
}

TEST_F(MenuContextuelGui, RechercheDeLaSelectionAvecLeMoteurChoisi) {
    reglages().poser("Moteur", "duckduckgo");
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    f.onglets().activer(onglet(f, 0));
    CibleContextuelle cible{.selection = "chat noir"};
    const auto menu = vue(onglet(f, 0)).menuContextuel(cible);
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu[1].titre, "Rechercher « chat noir » avec DuckDuckGo");

    choisir(f, 0, ActionNavigateur::rechercher, cible);
    EXPECT_EQ(f.onglets().decrire(), "0 1* 2");
    EXPECT_EQ(urls(f)[1], "https://duckduckgo.com/?q=chat%20noir");
}

TEST_F(MenuContextuelGui, UnePageEtrangereNOuvrePasNosPagesNiUnScript) {
    auto& f = ouvrir({"https://a.test/"});
    vue(onglet(f, 0)).poserAdresse("https://a.test/");
    const std::size_t vues = fabrique.creees;
    choisir(f, 0, ActionNavigateur::ouvrirLienOnglet, {.lien = Fenetre::pageParametres});
    choisir(f, 0, ActionNavigateur::ouvrirLienFenetre, {.lien = Fenetre::pageParametres});
    choisir(f, 0, ActionNavigateur::ouvrirLienOnglet, {.lien = "javascript:alert(1)"});
    EXPECT_EQ(f.onglets().onglets().size(), 1u);
    EXPECT_EQ(fenetres().toutes().size(), 1u);
    EXPECT_EQ(fabrique.creees, vues);

    // Our own pages link to each other.
    vue(onglet(f, 0)).poserAdresse(Fenetre::accueil);
    choisir(f, 0, ActionNavigateur::ouvrirLienOnglet, {.lien = Fenetre::pageParametres});
    EXPECT_EQ(urls(f), (std::vector<std::string>{Fenetre::accueil, Fenetre::pageParametres}));
}

TEST_F(MenuContextuelGui, UnChoixApresLaFermetureDeSonOngletNeFaitRien) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    VueFactice& partie = vue(onglet(f, 0));
    f.onglets().fermer(onglet(f, 0));  // the view waits for the next turn to go
    partie.choixContextuel.emit(ActionNavigateur::ouvrirLienOnglet, {.lien = "https://lien.test/"});
    EXPECT_EQ(urls(f), std::vector<std::string>{"https://b.test/"});
}

TEST_F(MenuContextuelGui, F12EtCtrlMajIBasculentLesOutilsDeLOngletDevant) {
    EntreesX11 x;
    auto& f = ouvrir({"https://a.test/", "https://b.test/"});
    x.focaliser(f);
    x.taper({XK_F12});
    EXPECT_EQ(vue(onglet(f, 1)).inspections, 1);
    x.taper({XK_Control_L, XK_Shift_L, XK_i});
    EXPECT_EQ(vue(onglet(f, 1)).inspections, 2);
    EXPECT_EQ(vue(onglet(f, 0)).inspections, 0);
}

}  // namespace
}  // namespace sorvenia::test
