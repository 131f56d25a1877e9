// The find bar in a real window with fake web views, driven by real keys: Ctrl+F opens it with
// the page's selection, typing searches, the keys step through the matches, Escape closes it
// and clears the page; each tab keeps its own text.

#include "app/banc_application.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

class RechercheGui : public BancApplication {
public:
    Fenetre& ouvrir(const std::vector<std::string>& adresses) {
        auto& f = seuleFenetre(adresses);
        x.focaliser(f);
        return f;
    }
    static double hautZone(Fenetre& f) {
        graphene_rect_t r;
        if (!gtk_widget_compute_bounds(f.zone().gobj(), f.get_child()->gobj(), &r)) return -1;
        return r.origin.y;
    }
    static bool auClavier(Fenetre& f, Gtk::Widget& w) {
        auto* focus = f.get_focus();
        return focus && (focus == &w || focus->is_ancestor(w));
    }
    // Types plain letters, each as its own key.
    void saisir(const std::string& lettres) {
        for (char c : lettres) x.taper({static_cast<KeySym>(XK_a + (c - 'a'))});
    }
    EntreesX11 x;
};

TEST_F(RechercheGui, CtrlFCherchePendantLaFrappeEtEchapEfface) {
    auto& f = ouvrir({"https://a.test/"});
    auto& page = vue(onglet(f, 0));
    auto& barre = f.recherche();
    const double zoneSansBarre = hautZone(f);
    page.selection = "  Chat perché\nsur le toit";

    x.taper({XK_Control_L, XK_f});
    ASSERT_TRUE(attendre([&] { return barre.get_mapped(); }));
    EXPECT_EQ(barre.champ().get_text(), "Chat perché");  // the selection's first line
    EXPECT_TRUE(auClavier(f, barre.champ()));
    EXPECT_EQ(page.recherches, std::vector<std::string>{"Chat perché"});
    EXPECT_TRUE(attendre([&] { return hautZone(f) == zoneSansBarre + 40; }));  // the page moves down
    EXPECT_EQ(barre.compte().get_text(), "");  // not counted yet
    page.correspondances.emit(12);
    EXPECT_EQ(barre.compte().get_text(), "1 sur 12");

    // The whole text is selected: the first letter replaces it, each one searches.
    saisir("chat");
    EXPECT_EQ(page.recherches, (std::vector<std::string>{"Chat perché", "c", "ch", "cha", "chat"}));
    for (unsigned n : {30u, 9u, 4u}) page.correspondances.emit(n);  // the earlier texts' counts
    EXPECT_EQ(barre.compte().get_text(), "");
    page.correspondances.emit(3);
    EXPECT_EQ(barre.compte().get_text(), "1 sur 3");

    struct Pas {
        const char* nom;
        std::vector<KeySym> touches;
        int suivants, precedents;
        const char* compte;
    };
    const Pas pas[] = {
        {"Entrée", {XK_Return}, 1, 0, "2 sur 3"},
        {"Ctrl+G", {XK_Control_L, XK_g}, 2, 0, "3 sur 3"},
        {"F3", {XK_F3}, 3, 0, "1 sur 3"},
        {"Maj+Entrée", {XK_Shift_L, XK_Return}, 3, 1, "3 sur 3"},
        {"Ctrl+Maj+G", {XK_Control_L, XK_Shift_L, XK_g}, 3, 2, "2 sur 3"},
        {"Maj+F3", {XK_Shift_L, XK_F3}, 3, 3, "1 sur 3"},
    };
    for (const auto& p : pas) {
        SCOPED_TRACE(p.nom);
        x.taper(p.touches);
        EXPECT_EQ(page.suivants, p.suivants);
        EXPECT_EQ(page.precedents, p.precedents);
        EXPECT_EQ(barre.compte().get_text(), p.compte);
    }
    EXPECT_EQ(barre.champ().get_text(), "chat");  // no step wrote in the field

    saisir("z");
    page.correspondances.emit(0);
    EXPECT_EQ(barre.compte().get_text(), "Aucun résultat");
    EXPECT_TRUE(barre.compte().has_css_class("aucun"));

    const int fins = page.finsRecherche;
    x.taper({XK_Escape});
    EXPECT_FALSE(barre.get_visible());
    EXPECT_EQ(page.finsRecherche, fins + 1);  // the highlights go
    EXPECT_TRUE(auClavier(f, *page.widget()));
    EXPECT_TRUE(attendre([&] { return hautZone(f) == zoneSansBarre; }));
    EXPECT_TRUE(page.editions.empty());  // no key went to the page's editing

    // Opened again without a selection: the last text, searched again, all selected.
    page.selection.reset();
    const auto avant = page.recherches.size();
    x.taper({XK_Control_L, XK_f});
    EXPECT_TRUE(barre.get_visible());
    EXPECT_EQ(barre.champ().get_text(), "chatz");
    ASSERT_EQ(page.recherches.size(), avant + 1);
    EXPECT_EQ(page.recherches.back(), "chatz");
    int debut = 0, fin = 0;
    EXPECT_TRUE(barre.champ().get_selection_bounds(debut, fin));
    EXPECT_EQ(fin - debut, 5);

    // The close button does what Escape does.
    x.cliquer(barre, barre.get_width() - 25, 20);
    EXPECT_FALSE(barre.get_visible());
    EXPECT_EQ(page.finsRecherche, fins + 2);
}

// Each tab keeps its own text and whether the bar is open over it; a closed tab's goes.
TEST_F(RechercheGui, ChaqueOngletGardeSaRecherche) {
    auto& f = ouvrir({"https://a.test/", "https://b.test/", "https://c.test/"});
    auto& barre = f.recherche();
    f.onglets().activer(onglet(f, 0));
    x.taper({XK_Control_L, XK_f});
    saisir("chat");
    auto& a = vue(onglet(f, 0));
    for (unsigned n : {20u, 10u, 9u, 8u}) a.correspondances.emit(n);
    x.taper({XK_Return});
    ASSERT_EQ(barre.compte().get_text(), "2 sur 8");
    const auto cherchees = a.recherches.size();

    x.taper({XK_Control_L, XK_Tab});  // b: never searched
    ASSERT_EQ(f.onglets().decrire(), "0 1* 2");
    EXPECT_FALSE(barre.get_visible());
    EXPECT_EQ(barre.champ().get_text(), "");
    vue(onglet(f, 1)).selection = "chien";
    x.taper({XK_Control_L, XK_f});
    EXPECT_EQ(barre.champ().get_text(), "chien");
    vue(onglet(f, 1)).correspondances.emit(2);
    EXPECT_EQ(barre.compte().get_text(), "1 sur 2");
    a.correspondances.emit(99);  // a hidden tab's (stray) count is not this one's
    EXPECT_EQ(barre.compte().get_text(), "1 sur 2");

    x.taper({XK_Control_L, XK_Shift_L, XK_Tab});  // back to a: its text, its place, no new search
    ASSERT_EQ(f.onglets().decrire(), "0* 1 2");
    EXPECT_TRUE(barre.get_visible());
    EXPECT_EQ(barre.champ().get_text(), "chat");
    EXPECT_EQ(barre.compte().get_text(), "2 sur 8");
    EXPECT_EQ(a.recherches.size(), cherchees);

    // c has its own empty state; the bar closed there stays closed on coming back.
    f.onglets().activer(onglet(f, 2));
    EXPECT_FALSE(barre.get_visible());
    f.onglets().activer(onglet(f, 1));
    EXPECT_TRUE(barre.get_visible());
    x.taper({XK_Control_L, XK_f});  // the page has the keyboard: the field takes it back
    x.taper({XK_Escape});
    f.onglets().activer(onglet(f, 2));
    f.onglets().activer(onglet(f, 1));
    EXPECT_FALSE(barre.get_visible());
    EXPECT_EQ(barre.champ().get_text(), "chien");

    const auto etats = barre.etats().taille();
    f.onglets().fermer(onglet(f, 0));
    EXPECT_EQ(barre.etats().taille(), etats - 1);
}

// A new page in the tab while the bar is open over it: its matches are counted.
TEST_F(RechercheGui, UneNouvellePageEstCherchee) {
    auto& f = ouvrir({"https://a.test/"});
    auto& page = vue(onglet(f, 0));
    x.taper({XK_Control_L, XK_f});
    saisir("chat");
    for (unsigned n : {9u, 5u, 3u, 2u}) page.correspondances.emit(n);
    ASSERT_EQ(f.recherche().compte().get_text(), "1 sur 2");
    page.visiter("https://a.test/2", "Deux");
    EXPECT_EQ(page.recherches.back(), "chat");
    EXPECT_EQ(f.recherche().compte().get_text(), "");
    page.correspondances.emit(5);
    EXPECT_EQ(f.recherche().compte().get_text(), "1 sur 5");

    // One that comes while the tab is behind: searched when the tab is shown again.
    auto& b = f.onglets().ouvrir("https://b.test/");
    f.onglets().activer(b);
    page.visiter("https://a.test/3", "Trois");
    const auto cherchees = page.recherches.size();
    f.onglets().activer(onglet(f, 0));
    ASSERT_EQ(page.recherches.size(), cherchees + 1);
    EXPECT_EQ(f.recherche().compte().get_text(), "");
    page.correspondances.emit(7);
    EXPECT_EQ(f.recherche().compte().get_text(), "1 sur 7");
    // Shown again with nothing new: its count stands, no search.
    f.onglets().activer(b);
    f.onglets().activer(onglet(f, 0));
    EXPECT_EQ(page.recherches.size(), cherchees + 1);
    EXPECT_EQ(f.recherche().compte().get_text(), "1 sur 7");
}

// The menu's editing commands act on the find field while it has the keyboard.
TEST_F(RechercheGui, LEditionAgitSurLeChampDeRecherche) {
    auto& f = ouvrir({"https://a.test/"});
    auto& page = vue(onglet(f, 0));
    x.taper({XK_Control_L, XK_f});
    saisir("chat");
    application->activate_action("toutSelectionner");
    application->activate_action("couper");
    EXPECT_EQ(f.recherche().champ().get_text(), "");
    EXPECT_TRUE(page.editions.empty());
}

}  // namespace
}  // namespace sorvenia::test
