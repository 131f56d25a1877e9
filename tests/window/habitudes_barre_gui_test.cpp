// The address field's everyday keys in a real window with real key presses (fake web views):
// the keys that give it the keyboard, Ctrl+D on the star, Alt+Enter into a new tab, a new tab
// that takes what is typed at once, and inline completion of hosts visited often.

#include <gtkmm/window.h>

#include "app/banc_application.hpp"
#include "history/historique.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;

class HabitudesBarre : public BancApplication {
public:
    HabitudesBarre() {
        heureHistorique = [n = std::make_shared<std::int64_t>(1'700'000'000'000)] { return ++*n; };
        for (const char* u : {"https://depots.test/a", "https://depots.test/b", "https://depots.test/c",
                              "https://deux.test/", "https://deux.test/x"}) {
            profil.historique().ajouter(u, "");
        }
    }

    Fenetre& ouvrir() {
        lancer();
        fenetres().detruireToutes();
        auto& f = delegue.nouvelleFenetre({"https://a.test/"});
        x.focaliser(f);
        attendre([&] { return f.get_child()->get_width() > 0; });
        vue(*f.onglets().actif()).visiter("https://a.test/", "A");
        return f;
    }

    static std::vector<KeySym> touche(char c) {
        if (c >= 'a' && c <= 'z') return {static_cast<KeySym>(XK_a + (c - 'a'))};
        if (c == '.') return {XK_period};
        if (c == ' ') return {XK_space};
        throw std::runtime_error("no key for this character");
    }
    void saisir(const std::string& texte) {
        for (char c : texte) x.taper(touche(c));
    }
    // The field's text with its selection in brackets.
    static std::string champ(Fenetre& f) {
        std::string t = f.champ().get_text();
        int debut = 0, fin = 0;
        if (f.champ().get_selection_bounds(debut, fin)) {
            t.insert(static_cast<std::size_t>(fin), "]");
            t.insert(static_cast<std::size_t>(debut), "[");
        }
        return t;
    }

    EntreesX11 x;
};

TEST_F(HabitudesBarre, LesTouchesQuiDonnentLeClavierAuChamp) {
    auto& f = ouvrir();
    const std::pair<const char*, std::vector<KeySym>> touches[] = {
        {"F6", {XK_F6}}, {"Alt+D", {XK_Alt_L, XK_d}}, {"Ctrl+L", {XK_Control_L, XK_l}}};
    for (const auto& [nom, t] : touches) {
        SCOPED_TRACE(nom);
        vue(*f.onglets().actif()).widget()->grab_focus();
        ASSERT_FALSE(champAuClavier(f));
        x.taper(t);
        EXPECT_TRUE(champAuClavier(f));
        laisserTourner(50ms);
        EXPECT_EQ(champ(f), "[https://a.test/]");  // typing replaces it
    }
}

TEST_F(HabitudesBarre, CtrlDEtoileEtRetireLaPage) {
    auto& f = ouvrir();
    auto dansLAccueil = [&] {
        for (const auto& s : reglages().raccourcis()) {
            if (s.value("url", "") == "https://a.test/") return true;
        }
        return false;
    };
    ASSERT_FALSE(dansLAccueil());
    x.taper({XK_Control_L, XK_d});
    EXPECT_TRUE(dansLAccueil());
    EXPECT_EQ(f.bouton("etoile")->get_tooltip_text(), "Retirer de l'accueil");
    x.taper({XK_Control_L, XK_d});
    EXPECT_FALSE(dansLAccueil());
    EXPECT_EQ(f.bouton("etoile")->get_tooltip_text(), "Ajouter à l'accueil");

    // No star on an internal page: the key does nothing there.
    f.onglets().ouvrir(Fenetre::accueil);
    const auto avant = reglages().raccourcis();
    x.taper({XK_Control_L, XK_d});
    EXPECT_EQ(reglages().raccourcis(), avant);
}

// What Return would open, in a new tab after the current one, shown; the current tab keeps
// its page.
TEST_F(HabitudesBarre, AltEntreeOuvreDansUnNouvelOnglet) {
    struct Cas {
        const char* quoi;
        std::vector<std::vector<KeySym>> touches;  // after "deux" is typed
        std::string charge;
    };
    const Cas cas[] = {
        {"the typed text", {{XK_Alt_L, XK_Return}}, "https://www.google.com/search?q=deux"},
        {"the highlighted row", {{XK_Down}, {XK_Down}, {XK_Alt_L, XK_Return}}, "https://deux.test/x"},
    };
    auto& f = ouvrir();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        while (f.onglets().onglets().size() > 1) f.onglets().fermer(onglet(f, 1));
        f.onglets().ouvrir("https://b.test/");
        f.onglets().activer(onglet(f, 0));
        x.focaliser(f);
        auto& ici = vue(onglet(f, 0));
        const auto chargements = ici.chargements;
        x.taper({XK_Control_L, XK_l});
        saisir("deux");
        for (const auto& t : c.touches) x.taper(t);
        ASSERT_EQ(f.onglets().onglets().size(), 3u);
        auto& nouveau = onglet(f, 1);
        EXPECT_EQ(f.onglets().actif(), &nouveau);
        EXPECT_EQ(vue(nouveau).chargements, std::vector<std::string>{c.charge});
        EXPECT_EQ(ici.chargements, chargements);
        EXPECT_FALSE(f.suggestions().visible());
        EXPECT_FALSE(champAuClavier(f));  // the new page has it
    }
}

// Keys typed right after Ctrl+T, faster than the browser answers, all reach the field (the
// home page's own search box gets none), and the suggestions follow them.
TEST_F(HabitudesBarre, CtrlTPuisUneSaisieRapideNePerdRien) {
    auto& f = ouvrir();
    for (int essai = 0; essai < 3; ++essai) {
        SCOPED_TRACE(essai);
        std::vector<std::vector<KeySym>> accords{{XK_Control_L, XK_t}};
        for (char c : std::string("meteo lyon")) accords.push_back(touche(c));
        const auto avant = f.onglets().onglets().size();
        x.taperDUnTrait(accords);
        ASSERT_EQ(f.onglets().onglets().size(), avant + 1);
        EXPECT_EQ(f.onglets().actif()->url, Fenetre::accueil);
        EXPECT_TRUE(champAuClavier(f));
        EXPECT_EQ(champ(f), "meteo lyon");
        ASSERT_TRUE(f.suggestions().visible());
        EXPECT_EQ(f.suggestions().lignes().front().titre, "Rechercher « meteo lyon »");
        x.taper({XK_Escape});
    }
    // The strip's "+" does the same.
    f.bandeau().nouvelOnglet.emit();
    EXPECT_EQ(f.onglets().actif()->url, Fenetre::accueil);
    EXPECT_TRUE(champAuClavier(f));
}

TEST_F(HabitudesBarre, CompletionEnLigne) {
    struct Cas {
        const char* quoi;
        std::vector<std::vector<KeySym>> touches;  // in the field, emptied first
        std::string champ;                         // its text, selection in brackets
        std::string premiereLigne;                 // the first row's title
        std::string charge;                        // what Return then opens
    };
    const Cas cas[] = {
        {"a host's start visited often", {{XK_d}, {XK_e}, {XK_p}}, "dep[ots.test/]", "Aller à depots.test/",
         "https://depots.test/"},
        {"typing over it keeps completing", {{XK_d}, {XK_e}, {XK_p}, {XK_o}, {XK_t}}, "depot[s.test/]",
         "Aller à depots.test/", "https://depots.test/"},
        {"visited twice only: no completion", {{XK_d}, {XK_e}, {XK_u}}, "deu", "Rechercher « deu »",
         "https://www.google.com/search?q=deu"},
        {"Backspace refuses it", {{XK_d}, {XK_e}, {XK_p}, {XK_BackSpace}}, "dep", "Rechercher « dep »",
         "https://www.google.com/search?q=dep"},
        {"Delete refuses it", {{XK_d}, {XK_e}, {XK_p}, {XK_Delete}}, "dep", "Rechercher « dep »",
         "https://www.google.com/search?q=dep"},
        {"refused, the next key leading to it does not bring it back",
         {{XK_d}, {XK_e}, {XK_p}, {XK_BackSpace}, {XK_o}}, "depo", "Rechercher « depo »",
         "https://www.google.com/search?q=depo"},
        {"a second Backspace deletes a letter", {{XK_d}, {XK_e}, {XK_p}, {XK_BackSpace}, {XK_BackSpace}}, "de",
         "Rechercher « de »", "https://www.google.com/search?q=de"},
        {"End accepts it", {{XK_d}, {XK_e}, {XK_End}}, "depots.test/", "Aller à depots.test/",
         "https://depots.test/"},
    };
    auto& f = ouvrir();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        x.focaliser(f);
        auto& v = vue(*f.onglets().actif());
        x.taper({XK_Control_L, XK_l});
        x.taper({XK_BackSpace});
        for (const auto& t : c.touches) x.taper(t);
        EXPECT_EQ(champ(f), c.champ);
        ASSERT_TRUE(f.suggestions().visible());
        EXPECT_EQ(f.suggestions().lignes().front().titre, c.premiereLigne);
        x.taper({XK_Return});
        ASSERT_FALSE(v.chargements.empty());
        EXPECT_EQ(v.chargements.back(), c.charge);
    }
}

}  // namespace
}  // namespace sorvenia::test
