// The address field and its suggestion list in a real window, driven by real keys and clicks
// (fake web views): what each key does, a press on a row, the delayed hide, forgetting a
// history row, typed text that pages loading elsewhere never overwrite, a switch to another
// window and back, the input method's keys, and a pointer that rests where the list opens.

#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/window.h>

#include "app/banc_application.hpp"
#include "history/historique.hpp"
#include "views/logique/geometrie_suggestions.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia::test {
namespace {

using namespace std::chrono_literals;

class BarreAdresseGui : public BancApplication {
public:
    BarreAdresseGui() {
        reglages().poser("Raccourcis", R"([{"nom": "Exemple accueil", "url": "https://accueil.exemple.fr/"}])");
        // Oldest first: "b" is the newest, so it ranks first among equals. Each visit a
        // millisecond apart, as quick calls could share one.
        heureHistorique = [n = std::make_shared<std::int64_t>(1'700'000'000'000)] { return ++*n; };
        profil.historique().ajouter("https://exemple.fr/a", "Exemple A");
        profil.historique().ajouter("https://exemple.fr/b", "Exemple B");
        profil.historique().ajouter("https://ailleurs.test/", "Ailleurs");
    }

    Fenetre& ouvrir() {
        lancer();
        fenetres().detruireToutes();
        auto& f = delegue.nouvelleFenetre({"https://a.test/"});
        x.focaliser(f);
        attendre([&] { return f.get_child()->get_width() > 0; });
        return f;
    }
    VueFactice& page(Fenetre& f) { return vue(*f.onglets().actif()); }

    // The keys that type ASCII text, one chord a character.
    static std::vector<std::vector<KeySym>> touches(const std::string& texte) {
        std::vector<std::vector<KeySym>> t;
        for (char c : texte) {
            KeySym k = 0;
            if (c >= 'a' && c <= 'z') k = XK_a + (c - 'a');
            else if (c >= '0' && c <= '9') k = XK_0 + (c - '0');
            else if (c == '.') k = XK_period;
            else if (c == ' ') k = XK_space;
            else if (c == '/') k = XK_slash;
            else throw std::runtime_error("no key for this character");
            t.push_back({k});
        }
        return t;
    }
    // Types ASCII text the way a user would, key by key.
    void saisir(const std::string& texte) {
        for (const auto& t : touches(texte)) x.taper(t);
    }
    // The text, and the selected part between brackets.
    static std::string montre(Champ& champ) {
        std::string texte = champ.get_text();
        int debut = 0, fin = 0;
        if (!champ.get_selection_bounds(debut, fin)) return texte;
        return texte.substr(0, debut) + "[" + texte.substr(debut, fin - debut) + "]" + texte.substr(fin);
    }
    // The field takes the keyboard and the text is typed over the selected address.
    void taperDansLeChamp(const std::string& texte) {
        x.taper({XK_Control_L, XK_l});
        saisir(texte);
    }
    static std::vector<std::string> urls(const Suggestions& s) {
        std::vector<std::string> u;
        for (const auto& l : s.lignes()) u.push_back(l.url);
        return u;
    }

    EntreesX11 x;
};

TEST_F(BarreAdresseGui, LaListeSOuvreALaPremiereTouche) {
    auto& f = ouvrir();
    EXPECT_FALSE(f.suggestions().visible());
    taperDansLeChamp("e");
    ASSERT_TRUE(f.suggestions().visible());
    EXPECT_EQ(f.suggestions().lignes()[0].titre, "Rechercher « e »");
    taperDansLeChamp("exemple.fr");
    EXPECT_EQ(urls(f.suggestions()), (std::vector<std::string>{"https://exemple.fr", "https://accueil.exemple.fr/",
                                                             "https://exemple.fr/b", "https://exemple.fr/a"}));
    EXPECT_EQ(f.suggestions().choix(), -1);
    // Under the field, as wide, over the page.
    const auto& c = f.suggestions().cadre();
    EXPECT_EQ(c.largeur, f.champ().get_width());
    EXPECT_EQ(c.hauteur, 4 * suggestions::hauteurLigne + 2 * suggestions::marge);
    graphene_point_t haut{0, 0}, dessous{};
    ASSERT_TRUE(gtk_widget_compute_point(GTK_WIDGET(f.champ().gobj()), GTK_WIDGET(f.suggestions().gobj()), &haut, &dessous));
    EXPECT_EQ(dessous.y, -(f.champ().get_height() + suggestions::ecart));
    EXPECT_EQ(f.get_child()->get_last_child(), &f.suggestions());

    // Spaces only: hidden.
    taperDansLeChamp("  ");
    EXPECT_FALSE(f.suggestions().visible());
}

// Every row of the key table, from a field holding "exemple.fr" with the list open.
TEST_F(BarreAdresseGui, LesTouchesDuChamp) {
    struct Cas {
        const char* quoi;
        std::vector<std::vector<KeySym>> touches;
        std::optional<std::string> charge;  // what the active tab was asked to load
        bool listeVisible;
        bool champAuClavier;
    };
    const Cas cas[] = {
        {"Return without a highlight opens the typed text", {{XK_Return}}, "https://exemple.fr", false, false},
        {"Down, Return: the first row", {{XK_Down}, {XK_Return}}, "https://exemple.fr", false, false},
        {"Down three times, Return: the third row", {{XK_Down}, {XK_Down}, {XK_Down}, {XK_Return}},
         "https://exemple.fr/b", false, false},
        {"Down stops at the last row", {{XK_Down}, {XK_Down}, {XK_Down}, {XK_Down}, {XK_Down}, {XK_Down}, {XK_Return}},
         "https://exemple.fr/a", false, false},
        {"Down, Up: no highlight, Return opens the text", {{XK_Down}, {XK_Up}, {XK_Return}}, "https://exemple.fr",
         false, false},
        {"Up from none stays none", {{XK_Up}, {XK_Return}}, "https://exemple.fr", false, false},
        {"Escape gives up", {{XK_Escape}}, std::nullopt, false, false},
        {"Down moves the highlight only", {{XK_Down}, {XK_Down}}, std::nullopt, true, true},
        {"Return in an emptied field loads nothing", {{XK_Control_L, XK_l}, {XK_BackSpace}, {XK_Return}},
         std::nullopt, false, true},
    };
    auto& f = ouvrir();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        f.onglets().activer(*f.onglets().onglets()[0]);
        auto& v = page(f);
        v.visiter("https://a.test/", "A");
        taperDansLeChamp("exemple.fr");
        ASSERT_TRUE(f.suggestions().visible());
        const auto avant = v.chargements.size();
        for (const auto& t : c.touches) x.taper(t);
        if (c.charge) {
            ASSERT_EQ(v.chargements.size(), avant + 1);
            EXPECT_EQ(v.chargements.back(), *c.charge);
        } else {
            EXPECT_EQ(v.chargements.size(), avant);
        }
        EXPECT_EQ(f.suggestions().visible(), c.listeVisible);
        EXPECT_EQ(champAuClavier(f), c.champAuClavier);
        if (!c.charge && !c.listeVisible && !c.champAuClavier) {
            EXPECT_EQ(f.champ().get_text().raw(), f.onglets().actif()->url);  // given up
        }
        horloge.avancer(1s);
        x.focaliser(f);
    }
    // The arrows with the list hidden stay the field's: the caret goes to an end, the
    // keyboard stays.
    taperDansLeChamp("exemple.fr");
    x.taper({XK_Escape});
    x.taper({XK_Control_L, XK_l});
    for (auto [touche, fin] : {std::pair{XK_Down, true}, std::pair{XK_Up, false}}) {
        x.taper({static_cast<KeySym>(touche)});
        EXPECT_FALSE(f.suggestions().visible());
        EXPECT_TRUE(champAuClavier(f));
        EXPECT_EQ(f.champ().get_position(), fin ? static_cast<int>(f.champ().get_text().size()) : 0);
    }
}

TEST_F(BarreAdresseGui, UnClicSurUneLigneLOuvre) {
    auto& f = ouvrir();
    auto& s = f.suggestions();
    const struct {
        const char* quoi;
        std::optional<std::size_t> ligne;  // none: the bottom margin
        std::string charge;
    } cas[] = {
        {"the third row", 2, "https://exemple.fr/b"},
        {"the bottom margin: the last row", std::nullopt, "https://exemple.fr/a"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        auto& v = page(f);
        taperDansLeChamp("exemple.fr");
        ASSERT_TRUE(s.visible());
        const double y = c.ligne ? suggestions::ligne(*c.ligne, 0).milieuY() : s.cadre().hauteur - 2;
        x.cliquer(s, 60, y);
        EXPECT_EQ(v.chargements.back(), c.charge);
        EXPECT_FALSE(s.visible());
        EXPECT_FALSE(champAuClavier(f));
        horloge.avancer(200ms);  // the hide after the editing ended finds it hidden
        EXPECT_FALSE(s.visible());
        x.focaliser(f);
    }
    // The top margin chooses nothing.
    auto& v = page(f);
    taperDansLeChamp("exemple.fr");
    const auto avant = v.chargements.size();
    x.cliquer(s, 60, 2);
    EXPECT_EQ(v.chargements.size(), avant);
}

TEST_F(BarreAdresseGui, LeSurvolSurligneEtLaPerteDuClavierCacheApres200ms) {
    auto& f = ouvrir();
    auto& s = f.suggestions();
    taperDansLeChamp("exemple.fr");
    x.survoler(s, 60, suggestions::ligne(1, 0).milieuY());
    EXPECT_EQ(s.choix(), 1);
    EXPECT_EQ(s.selection(), "https://accueil.exemple.fr/");
    x.survoler(s, 60, suggestions::ligne(3, 0).milieuY());
    EXPECT_EQ(s.choix(), 3);

    page(f).widget()->grab_focus();  // the field loses the keyboard
    ASSERT_FALSE(champAuClavier(f));
    horloge.avancer(199ms);
    EXPECT_TRUE(s.visible());
    horloge.avancer(1ms);
    EXPECT_FALSE(s.visible());
    EXPECT_EQ(s.selection(), std::nullopt);  // hidden: no selection, whatever the index

    // A click into the field selects the whole address, though it would place the caret.
    x.cliquer(f.champ(), 40, f.champ().get_height() / 2.0);
    ASSERT_TRUE(champAuClavier(f));
    laisserTourner(100ms);
    int debut = -1, fin = -1;
    EXPECT_TRUE(f.champ().get_selection_bounds(debut, fin));
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(fin, static_cast<int>(f.champ().get_text().size()));
}

// Text typed before the main loop's next turn, as on a busy loop right after Ctrl+L, stays
// as typed: the whole-text selection that follows a focus move does not take it back.
TEST_F(BarreAdresseGui, LaSaisieRapideApresLeFocusResteTapee) {
    auto& f = ouvrir();
    f.champ().grab_focus();
    ASSERT_TRUE(champAuClavier(f));
    f.champ().delete_selection();  // typed over, as a key does
    int position = f.champ().get_position();
    f.champ().insert_text("ex", 2, position);
    const std::string tape = f.champ().get_text();
    laisserTourner(100ms);  // what a deferred selection would wait for
    int debut = -1, fin = -1;
    EXPECT_FALSE(f.champ().get_selection_bounds(debut, fin));
    EXPECT_EQ(std::string(f.champ().get_text()), tape);
}

TEST_F(BarreAdresseGui, LaSaisieNEstJamaisEcraseeParLesPages) {
    auto& f = ouvrir();
    auto& autre = f.onglets().ouvrir("https://b.test/");
    f.onglets().activer(*f.onglets().onglets()[0]);
    x.focaliser(f);
    taperDansLeChamp("exemple");
    const auto lignes = f.suggestions().lignes();
    page(f).visiter("https://a.test/fin", "Fin");
    page(f).poserTitre("Nouveau titre");
    vue(autre).visiter("https://b.test/suite", "Suite");
    vue(autre).poserTitre("Encore");
    EXPECT_EQ(f.champ().get_text(), "exemple");
    EXPECT_TRUE(f.suggestions().visible());
    EXPECT_EQ(f.suggestions().lignes(), lignes);
}

TEST_F(BarreAdresseGui, MajSupprOublieUneLigneDeLHistorique) {
    auto& f = ouvrir();
    auto& s = f.suggestions();
    profil.historique().ajouter("https://exemple.fr/b", "Deuxième visite");  // every visit goes
    profil.historique().ajouter("https://ailleurs.test/", "Ailleurs");
    taperDansLeChamp("exemple.fr");
    ASSERT_EQ(s.lignes().size(), 4u);

    // The first row and a home site are not the history's: nothing happens.
    for (int bas : {1, 2}) {
        taperDansLeChamp("exemple.fr");
        for (int i = 0; i < bas; ++i) x.taper({XK_Down});
        x.taper({XK_Shift_L, XK_Delete});
        EXPECT_EQ(s.lignes().size(), 4u) << bas;
        EXPECT_EQ(f.champ().get_text(), "exemple.fr") << bas;
    }

    taperDansLeChamp("exemple.fr");
    for (int i = 0; i < 3; ++i) x.taper({XK_Down});
    ASSERT_EQ(s.selection(), "https://exemple.fr/b");
    x.taper({XK_Shift_L, XK_Delete});
    EXPECT_EQ(urls(s), (std::vector<std::string>{"https://exemple.fr", "https://accueil.exemple.fr/",
                                                 "https://exemple.fr/a"}));
    EXPECT_EQ(s.choix(), 2);  // on the row that took its place
    EXPECT_TRUE(profil.historique().chercher("exemple.fr/b").empty());
    EXPECT_EQ(profil.historique().chercher("ailleurs").size(), 2u);
    EXPECT_EQ(f.champ().get_text(), "exemple.fr");
}

// Keys sent in one burst, as a fast typist's, end as typed: each key replaces the completed
// part shown after the one before, and the completion offered once they stop has its added
// part selected. The timing varies from round to round.
TEST_F(BarreAdresseGui, UneSaisieDUnTraitResteTapee) {
    auto& f = ouvrir();
    profil.historique().ajouter("https://exemple.fr/b", "Deuxième visite");  // completed from now on
    const struct {
        const char* tape;
        const char* montre;
    } cas[] = {
        {"exemple.fr", "exemple.fr"},
        {"exemp", "exemp[le.fr/]"},
    };
    for (int tour = 0; tour < 5; ++tour) {
        for (const auto& c : cas) {
            SCOPED_TRACE(c.tape);
            x.taper({XK_Control_L, XK_l});
            x.taperDUnTrait(touches(c.tape));
            laisserTourner(20ms);
            EXPECT_EQ(montre(f.champ()), c.montre) << "round " << tour;
        }
    }
}

// GTK lets go of a text's selection, the caret left at its start, when the primary selection
// leaves the application. The field lets it go itself each time a key replaces the completed
// part, and the X server's notice of that may come after the next completion took it again:
// the selection comes back. Taken by another application, it stays there and the completion
// goes. Either way the next keys do not land before the completed part.
TEST_F(BarreAdresseGui, LaSelectionPrimaireQuiPart) {
    auto& f = ouvrir();
    profil.historique().ajouter("https://exemple.fr/b", "Deuxième visite");
    auto& champ = f.champ();
    x.taper({XK_Control_L, XK_l});
    laisserTourner(100ms);  // the whole address selected
    x.annoncerLaPerteDeLaSelectionPrimaire();
    EXPECT_EQ(montre(champ), "[https://a.test/]");

    saisir("exemp");
    ASSERT_EQ(montre(champ), "exemp[le.fr/]");
    x.annoncerLaPerteDeLaSelectionPrimaire();
    EXPECT_EQ(montre(champ), "exemp[le.fr/]");
    saisir("le.fr");
    EXPECT_EQ(montre(champ), "exemple.fr");

    taperDansLeChamp("exemp");
    x.prendreLaSelectionPrimaire();
    EXPECT_EQ(montre(champ), "exemp");
    EXPECT_EQ(champ.get_position(), 5);
    EXPECT_EQ(f.suggestions().lignes()[0].titre, "Rechercher « exemp »");
    saisir("l");
    EXPECT_EQ(montre(champ), "exempl[e.fr/]");
    saisir("e.fr");
    EXPECT_EQ(montre(champ), "exemple.fr");
}

// Another window takes the keyboard and gives it back, through the X server as a real window
// switch does: the field keeps its text, caret and list; a page loading meanwhile leaves the
// text alone.
TEST_F(BarreAdresseGui, UnChangementDeFenetreGardeLaSaisie) {
    auto& f = ouvrir();
    auto& s = f.suggestions();
    Gtk::Window autre;
    autre.set_default_size(200, 100);
    autre.present();
    x.focaliser(f);

    taperDansLeChamp("exemple");
    x.taper({XK_Left});
    x.taper({XK_Left});
    ASSERT_EQ(f.champ().get_position(), 5);
    ASSERT_TRUE(s.visible());

    x.focaliser(autre);
    ASSERT_FALSE(f.is_active());
    horloge.avancer(1s);
    EXPECT_TRUE(s.visible());
    EXPECT_TRUE(f.champ().enEdition());
    page(f).visiter("https://a.test/ailleurs", "Ailleurs");
    EXPECT_EQ(f.champ().get_text(), "exemple");

    x.focaliser(f);
    laisserTourner(100ms);  // what a deferred selection would wait for
    int debut = -1, fin = -1;
    EXPECT_FALSE(f.champ().get_selection_bounds(debut, fin));
    EXPECT_EQ(f.champ().get_position(), 5);
    EXPECT_TRUE(s.visible());
    saisir("x");  // lands at the caret, replaces nothing
    EXPECT_EQ(f.champ().get_text(), "exempxle");
    EXPECT_EQ(s.lignes()[0].titre, "Rechercher « exempxle »");

    // Leaving the field inside the window still hides the list; coming back by the keyboard
    // selects the whole text.
    page(f).widget()->grab_focus();
    horloge.avancer(200ms);
    EXPECT_FALSE(s.visible());
    for (int i = 0; i < 20 && !champAuClavier(f); ++i) x.taper({XK_Tab});
    ASSERT_TRUE(champAuClavier(f));
    laisserTourner(100ms);
    EXPECT_TRUE(f.champ().get_selection_bounds(debut, fin));
    EXPECT_EQ(debut, 0);
    EXPECT_EQ(fin, static_cast<int>(f.champ().get_text().size()));
}

// While the input method composes, the keys the field takes for the list are the input
// method's. GTK's own method composes a character from its code after Ctrl+Shift+U, through the
// same signals any other input method uses.
TEST_F(BarreAdresseGui, LaCompositionGardeSesTouches) {
    auto& f = ouvrir();
    auto& s = f.suggestions();
    auto& v = page(f);
    f.champ().property_im_module() = "gtk-im-context-simple";  // GTK's own, whatever the desktop has
    taperDansLeChamp("exemple");
    ASSERT_TRUE(s.visible());
    x.taper({XK_Control_L, XK_Shift_L, XK_u});
    ASSERT_FALSE(f.champ().composition().empty());
    const auto avant = v.chargements.size();

    x.taper({XK_Down});
    EXPECT_EQ(s.choix(), -1);
    x.taper({XK_Escape});  // drops the composition only
    EXPECT_TRUE(f.champ().composition().empty());
    EXPECT_TRUE(s.visible());
    EXPECT_TRUE(champAuClavier(f));
    EXPECT_EQ(f.champ().get_text(), "exemple");

    x.taper({XK_Control_L, XK_Shift_L, XK_u});
    saisir("e9");
    x.taper({XK_Return});  // ends the composition: "é" joins the text, nothing opens
    EXPECT_TRUE(f.champ().composition().empty());
    EXPECT_EQ(f.champ().get_text(), "exempleé");
    EXPECT_EQ(v.chargements.size(), avant);
    EXPECT_TRUE(s.visible());
    x.taper({XK_Down});
    EXPECT_EQ(s.choix(), 0);
    const std::string premiere = s.lignes()[0].url;
    x.taper({XK_Return});
    ASSERT_EQ(v.chargements.size(), avant + 1);
    EXPECT_EQ(v.chargements.back(), premiere);
}

// GTK reports the resting pointer again after the layout changes under it: a list opening
// there takes no highlight from it, or Return would open that row instead of the typed text.
// A real move still highlights.
TEST_F(BarreAdresseGui, UnPointeurImmobileNeSurlignePas) {
    auto& f = ouvrir();
    auto& s = f.suggestions();
    auto& v = page(f);
    // Every report of the pointer over the list, as the list's own controller gets it.
    int rapports = 0;
    auto temoin = Gtk::EventControllerMotion::create();
    temoin->signal_motion().connect([&](double, double) { ++rapports; });
    s.add_controller(temoin);
    // The report comes with the window's next flush of events, which any input would start:
    // the frame clock is asked for one, as the next key would.
    auto* images = gdk_surface_get_frame_clock(gtk_native_get_surface(GTK_NATIVE(f.gobj())));
    auto rapportDuPointeurImmobile = [&](const std::function<void()>& ouvrirListe) {
        const int avant = rapports;
        ouvrirListe();
        return attendre([&] {
            gdk_frame_clock_request_phase(images, GDK_FRAME_CLOCK_PHASE_FLUSH_EVENTS);
            return rapports > avant;
        });
    };
    const double sousLeChamp = f.champ().get_height() + suggestions::ecart;

    // The list met the pointer elsewhere before.
    taperDansLeChamp("exemple.fr");
    x.survoler(s, 60, suggestions::ligne(3, 0).milieuY());
    ASSERT_EQ(s.choix(), 3);
    x.taper({XK_Escape});
    ASSERT_FALSE(s.visible());

    // The pointer rests where the second row will be, over the page for now; one key, as a
    // paste, opens the list under it.
    x.survoler(f.champ(), 60, sousLeChamp + suggestions::ligne(1, 0).milieuY());
    ASSERT_TRUE(rapportDuPointeurImmobile([&] { taperDansLeChamp("e"); }));
    ASSERT_TRUE(s.visible());
    EXPECT_EQ(s.choix(), -1);
    const std::string tape = s.lignes()[0].url;
    x.taper({XK_Return});
    ASSERT_FALSE(v.chargements.empty());
    EXPECT_EQ(v.chargements.back(), tape);

    // Keys lay the list out anew under it; then a real move.
    x.focaliser(f);
    taperDansLeChamp("exemple.f");
    ASSERT_TRUE(rapportDuPointeurImmobile([&] { saisir("r"); }));
    EXPECT_EQ(s.choix(), -1);
    x.survoler(s, 60, suggestions::ligne(2, 0).milieuY());
    EXPECT_EQ(s.choix(), 2);
    x.taper({XK_Return});
    EXPECT_EQ(v.chargements.back(), "https://exemple.fr/b");
}

// Screen readers see a list box of options named by title and address, the highlighted one
// selected, and a field that controls the list.
TEST_F(BarreAdresseGui, LaListePourLesLecteursDEcran) {
    auto& f = ouvrir();
    auto& s = f.suggestions();
    taperDansLeChamp("exemple.fr");
    x.taper({XK_Down});
    x.taper({XK_Down});
    ASSERT_EQ(s.choix(), 1);
    auto* liste = GTK_ACCESSIBLE(s.gobj());
    EXPECT_TRUE(gtk_test_accessible_has_role(liste, GTK_ACCESSIBLE_ROLE_LIST_BOX));
    auto* champ = GTK_ACCESSIBLE(f.champ().gobj());
    char* relation = gtk_test_accessible_check_relation(champ, GTK_ACCESSIBLE_RELATION_CONTROLS, s.gobj(), nullptr);
    EXPECT_EQ(relation, nullptr) << relation;
    g_free(relation);

    const struct {
        const char* nom;
        bool choisie;
    } attendu[] = {
        {"Aller à exemple.fr", false},
        {"Exemple accueil, https://accueil.exemple.fr/", true},
        {"Exemple B, https://exemple.fr/b", false},
        {"Exemple A, https://exemple.fr/a", false},
    };
    std::size_t i = 0;
    for (auto* o = s.get_first_child(); o; o = o->get_next_sibling(), ++i) {
        ASSERT_LT(i, std::size(attendu));
        auto* a = GTK_ACCESSIBLE(o->gobj());
        EXPECT_TRUE(gtk_test_accessible_has_role(a, GTK_ACCESSIBLE_ROLE_OPTION)) << i;
        char* nom = gtk_test_accessible_check_property(a, GTK_ACCESSIBLE_PROPERTY_LABEL, attendu[i].nom);
        EXPECT_EQ(nom, nullptr) << i << ": " << nom;
        g_free(nom);
        char* etat = gtk_test_accessible_check_state(a, GTK_ACCESSIBLE_STATE_SELECTED, attendu[i].choisie ? TRUE : FALSE);
        EXPECT_EQ(etat, nullptr) << i << ": " << etat;
        g_free(etat);
    }
    EXPECT_EQ(i, std::size(attendu));
}

}  // namespace
}  // namespace sorvenia::test
