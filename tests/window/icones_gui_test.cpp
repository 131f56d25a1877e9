// Sites' icons in a real window (fake web views): a page's icon reaches its tab, the
// browser's own pages keep their symbols, and the history rows of the suggestions ask the
// engine for theirs without waiting and show them when the answer comes.

#include <fstream>
#include <string>

#include <gdkmm/frameclock.h>

#include "app/banc_application.hpp"
#include "engine/logique/internes.hpp"
#include "history/historique.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

IconeSite icone(int cote) {
    auto i = std::make_shared<ImageIcone>();
    i->largeur = i->hauteur = cote;
    i->pixels.assign(static_cast<std::size_t>(cote * cote), 0xff10c020u);
    return i;
}

class IconesSitesGui : public BancApplication {
public:
    IconesSitesGui() {
        reglages().poser("Raccourcis", R"([{"nom": "Exemple accueil", "url": "https://accueil.exemple.fr/"}])");
        heureHistorique = [n = std::make_shared<std::int64_t>(1'700'000'000'000)] { return ++*n; };
        profil.historique().ajouter("https://exemple.fr/a", "Exemple A");
        profil.historique().ajouter("https://exemple.fr/b", "Exemple B");
    }
    Fenetre& ouvrir() {
        lancer();
        fenetres().detruireToutes();
        auto& f = delegue.nouvelleFenetre({"https://a.test/"});
        x.focaliser(f);
        attendre([&] { return f.get_child()->get_width() > 0; });
        return f;
    }
    // Ctrl+L, then the text (lower-case letters and dots), key by key.
    void taper(const std::string& texte) {
        x.taper({XK_Control_L, XK_l});
        for (char c : texte) x.taper({c == '.' ? static_cast<KeySym>(XK_period) : static_cast<KeySym>(XK_a + (c - 'a'))});
    }
    std::vector<std::string> demandees() const {
        std::vector<std::string> p;
        for (const auto& q : fabrique.questionsIcones) p.push_back(q.first);
        return p;
    }
    EntreesX11 x;
};

TEST_F(IconesSitesGui, LIconeDUnePageAtteintSonOngletPasUnePageInterne) {
    auto& f = ouvrir();
    VueFactice& page = vue(*f.onglets().actif());
    page.visiter("https://a.test/", "A");
    const IconeSite i = icone(32);
    const std::size_t lues = f.bandeau().tuilesLues();
    page.poserIcone(i);
    EXPECT_EQ(f.bandeau().lire()[0].icone, i);
    EXPECT_EQ(f.bandeau().tuilesLues(), lues + 1);  // that tab alone is read again

    // An internal page keeps its symbol, even if the engine remembers an icon for it.
    page.visiter(pageParametres, "Paramètres");
    EXPECT_EQ(f.bandeau().lire()[0].icone, nullptr);
    page.visiter("https://a.test/", "A");
    EXPECT_EQ(f.bandeau().lire()[0].icone, i);
    page.poserIcone(nullptr);
    EXPECT_EQ(f.bandeau().lire()[0].icone, nullptr);
}

TEST_F(IconesSitesGui, LesLignesDHistoriqueDemandentLeurIconeSansAttendre) {
    auto& f = ouvrir();
    taper("exemple.fr");
    ASSERT_TRUE(f.suggestions().visible());
    const auto& lignes = f.suggestions().lignes();
    ASSERT_EQ(lignes.size(), 4u);  // the typed text, the home site, b, a
    // Only the history rows are asked, once each, and are drawn meanwhile with their symbol.
    EXPECT_EQ(demandees(), (std::vector<std::string>{"https://exemple.fr/b", "https://exemple.fr/a"}));
    for (const auto& l : lignes) EXPECT_EQ(l.icone, nullptr) << l.url;

    x.taper({XK_Down});
    x.taper({XK_Down});
    const int choix = f.suggestions().choix();
    const IconeSite b = icone(16);
    fabrique.icones["https://exemple.fr/b"] = b;
    fabrique.repondreIcone("https://exemple.fr/b");
    fabrique.repondreIcone("https://exemple.fr/a");  // none known
    EXPECT_EQ(f.suggestions().lignes()[2].icone, b);
    EXPECT_EQ(f.suggestions().lignes()[3].icone, nullptr);
    EXPECT_EQ(f.suggestions().choix(), choix);  // the answer moved nothing

    // The next key finds them known: nothing is asked again.
    x.taper({XK_BackSpace});
    x.taper({XK_r});
    EXPECT_EQ(f.suggestions().lignes()[2].icone, b);
    EXPECT_TRUE(fabrique.questionsIcones.empty());

    // A tab showing a history page teaches its icon to the rows.
    VueFactice& page = vue(*f.onglets().actif());
    page.visiter("https://exemple.fr/a", "Exemple A");
    const IconeSite a = icone(24);
    page.poserIcone(a);
    taper("exemple.fr");
    ASSERT_EQ(f.suggestions().lignes().size(), 4u);
    EXPECT_EQ(f.suggestions().lignes()[3].url, "https://exemple.fr/a");
    EXPECT_EQ(f.suggestions().lignes()[3].icone, a);
}

bool rsvgCharge() {
    std::ifstream cartes("/proc/self/maps");
    std::string ligne;
    while (std::getline(cartes, ligne))
        if (ligne.find("librsvg") != std::string::npos) return true;
    return false;
}

// The symbols of a window, its tab strip and its suggestions are the program's own images: drawing
// them brings no SVG renderer into the interface process.
TEST_F(IconesSitesGui, UneFenetreEtSesSuggestionsSeDessinentSansRenduSvg) {
    if (rsvgCharge()) GTEST_SKIP() << "this process had loaded the SVG renderer before: nothing left to observe";
    auto& f = ouvrir();
    vue(*f.onglets().actif()).visiter("https://a.test/", "A");
    taper("exemple.fr");
    ASSERT_TRUE(f.suggestions().visible());
    ASSERT_EQ(f.suggestions().lignes().size(), 4u);
    // A few frames of both surfaces: every symbol shown has been drawn.
    auto horloge = f.get_frame_clock();
    auto horlogeListe = f.suggestions().get_frame_clock();
    ASSERT_TRUE(horloge && horlogeListe);
    const auto n = horloge->get_frame_counter();
    const auto m = horlogeListe->get_frame_counter();
    f.queue_draw();
    f.suggestions().queue_draw();
    EXPECT_TRUE(attendre([&] {
        return horloge->get_frame_counter() > n + 2 && horlogeListe->get_frame_counter() > m + 2;
    }));
    EXPECT_FALSE(rsvgCharge());
}

}  // namespace
}  // namespace sorvenia::test
