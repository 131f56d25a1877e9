// The context menu on the real engine, opened by a real right click: the browser's items
// in place of the engine's, and what they do (clipboard, new tab, new window, download);
// internal pages without inspection; the developer tools opened and closed; spelling.

#include <filesystem>

#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "engine/logique/telechargements.hpp"
#include "platform/vue_webkit.hpp"
#include "support/banc_fenetres.hpp"
#include "window/fenetre.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The names given to the downloads still running, for the whole test binary.
ReservationsTelechargements& reservations() {
    static ReservationsTelechargements r;
    return r;
}

class MenuContextuelE2e : public test::BancFenetres {
protected:
    MenuContextuelE2e() {
        serveur_.page("/liens.html", "text/html",
                      "<title>Liens</title><style>a, img, textarea { position: fixed; left: 0; display: block; "
                      "width: 200px; height: 60px }</style>"
                      "<a id=l style='top: 0' href='/cible.html'>cible</a>"
                      "<a id=d style='top: 100px' href='/archive.bin'>archive</a>"
                      "<img style='top: 200px' src='/image.svg'>"
                      "<textarea id=t style='top: 300px; width: 400px; font: 16px monospace' spellcheck=true>"
                      "Il faut ramaser</textarea>");
        serveur_.page("/cible.html", "text/html", "<title>Cible</title><p>cible</p>");
        serveur_.page("/archive.bin", "application/octet-stream", std::string(2048, 'a'));
        serveur_.page("/image.svg", "image/svg+xml",
                      "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='60'>"
                      "<rect width='200' height='60' fill='teal'/></svg>");
        moteur();
    }

    Fenetre& fenetre(const std::string& adresse) {
        Services s = services();
        s.destination = [](const std::string& n) { return reservations().reserver(n); };
        auto& f = ouvrir({adresse}, s);
        x.focaliser(f);
        return f;
    }
    static bool charge(Onglet& o) { return o.vue && !o.charge && o.titre != "Nouvel onglet"; }
    static VueWebkit& webkit(Onglet& o) { return dynamic_cast<VueWebkit&>(*o.vue); }

    using Menu = std::vector<WebKitContextMenuItem*>;
    // A right click at (x, y) in the page; the menu the engine then shows, once made.
    std::optional<Menu> clicDroit(Onglet& o, double px, double py) {
        VueWebkit& v = webkit(o);
        vues_.push_back(GTK_WIDGET(v.webkit()));
        const int avant = v.menus();
        x.cliquer(*v.widget(), px, py, 3);
        if (!attendre([&] { return v.menus() > avant; })) return std::nullopt;
        Menu menu;
        for (const auto& e : v.dernierMenu()) menu.push_back(e.get());
        return menu;
    }
    // Closes the menu the engine shows (a popover of the view), as a choice does.
    void fermerMenu() {
        for (GtkWidget* w : vues_) {
            for (GtkWidget* e = gtk_widget_get_first_child(w); e; e = gtk_widget_get_next_sibling(e)) {
                if (GTK_IS_POPOVER(e)) gtk_popover_popdown(GTK_POPOVER(e));
            }
        }
        laisserTourner(50ms);
    }

    static std::vector<WebKitContextMenuAction> actions(const Menu& menu) {
        std::vector<WebKitContextMenuAction> a;
        for (auto* e : menu) {
            if (!webkit_context_menu_item_is_separator(e)) a.push_back(webkit_context_menu_item_get_stock_action(e));
        }
        return a;
    }
    // The browser's items, each with its own action, in order.
    static std::vector<GAction*> nosElements(const Menu& menu) {
        std::vector<GAction*> a;
        for (auto* e : menu) {
            if (webkit_context_menu_item_get_stock_action(e) != WEBKIT_CONTEXT_MENU_ACTION_CUSTOM) continue;
            if (GAction* g = webkit_context_menu_item_get_gaction(e)) a.push_back(g);
        }
        return a;
    }
    // Chooses the browser's item at `rang` among its own (links: open in a tab, in a window,
    // copy the address, save), and lets the menu go.
    void choisir(const std::optional<Menu>& menu, std::size_t rang) {
        ASSERT_TRUE(menu) << "no context menu";
        const auto elements = nosElements(*menu);
        ASSERT_GT(elements.size(), rang);
        fermerMenu();
        g_action_activate(elements[rang], nullptr);
        laisserTourner(50ms);
    }

    std::optional<std::string> pressePapiers(Gtk::Widget& w) {
        struct Lecture {
            bool fini = false;
            std::optional<std::string> texte;
        };
        auto lecture = std::make_shared<Lecture>();
        gdk_clipboard_read_text_async(
            gtk_widget_get_clipboard(w.gobj()), nullptr,
            [](GObject* source, GAsyncResult* r, gpointer d) {
                std::unique_ptr<std::shared_ptr<Lecture>> l(static_cast<std::shared_ptr<Lecture>*>(d));
                if (char* t = gdk_clipboard_read_text_finish(GDK_CLIPBOARD(source), r, nullptr)) {
                    (*l)->texte = t;
                    g_free(t);
                }
                (*l)->fini = true;
            },
            new std::shared_ptr<Lecture>(lecture));
        attendre([&] { return lecture->fini; });
        return lecture->texte;
    }

    test::EntreesX11 x;
    std::vector<GtkWidget*> vues_;  // those right-clicked, alive until the fixture ends
};

TEST_F(MenuContextuelE2e, LienMenuEnFrancaisEtCopieDeSonAdresse) {
    auto& f = fenetre(serveur_.adresse("/liens.html"));
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    gdk_clipboard_set_text(gtk_widget_get_clipboard(o.vue->widget()->gobj()), "avant");

    auto menu = clicDroit(o, 50, 30);
    ASSERT_TRUE(menu) << "no context menu";
    // Four items of ours, then the engine's inspection: none of its own link items.
    EXPECT_EQ(nosElements(*menu).size(), 4u) << testing::PrintToString(actions(*menu));
    const auto a = actions(*menu);
    EXPECT_EQ(a.back(), WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT);
    for (auto interdite : {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
                           WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_RELOAD}) {
        EXPECT_EQ(std::count(a.begin(), a.end(), interdite), 0) << interdite;
    }

    choisir(menu, 2);
    EXPECT_TRUE(attendre([&] { return pressePapiers(*o.vue->widget()) == serveur_.adresse("/cible.html"); }));
    EXPECT_EQ(f.onglets().onglets().size(), 1u);
}

TEST_F(MenuContextuelE2e, LienDansUnOngletDerriereApresSaPage) {
    auto& f = fenetre(serveur_.adresse("/liens.html"));
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));

    choisir(clicDroit(o, 50, 30), 0);
    ASSERT_EQ(f.onglets().decrire(), "0* 1");
    auto& nouvel = *f.onglets().onglets()[1];
    EXPECT_TRUE(attendre([&] { return charge(nouvel) && nouvel.titre == "Cible"; }));
    EXPECT_EQ(f.onglets().actif(), &o);
}

TEST_F(MenuContextuelE2e, LienDansUneNouvelleFenetre) {
    auto& f = fenetre(serveur_.adresse("/liens.html"));
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    choisir(clicDroit(o, 50, 30), 1);
    ASSERT_EQ(fenetres_.toutes().size(), 2u);
    Fenetre& autre = *fenetres_.toutes().back();
    auto& dans = *autre.onglets().onglets().at(0);
    EXPECT_TRUE(attendre([&] { return charge(dans) && dans.titre == "Cible"; }));
    EXPECT_EQ(f.onglets().onglets().size(), 1u);
}

TEST_F(MenuContextuelE2e, EnregistrerLeLien) {
    auto& f = fenetre(serveur_.adresse("/liens.html"));
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    const auto dossier = dossierTelechargements();
    ASSERT_TRUE(dossier);

    choisir(clicDroit(o, 50, 130), 3);
    EXPECT_TRUE(attendre([&] {
        return fs::exists(*dossier / "archive.bin") && fs::file_size(*dossier / "archive.bin") == 2048;
    }));
    EXPECT_EQ(f.onglets().onglets().size(), 1u);
}

TEST_F(MenuContextuelE2e, EnregistrerLImage) {
    auto& f = fenetre(serveur_.adresse("/liens.html"));
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    const auto dossier = dossierTelechargements();
    ASSERT_TRUE(dossier);
    auto image = clicDroit(o, 50, 230);
    ASSERT_TRUE(image);
    const auto a = actions(*image);
    EXPECT_EQ(std::count(a.begin(), a.end(), WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD), 1);
    EXPECT_EQ(std::count(a.begin(), a.end(), WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW), 0);
    choisir(image, 1);  // open in a tab, save, copy the address
    EXPECT_TRUE(attendre([&] { return fs::exists(*dossier / "image.svg"); }));
}

TEST_F(MenuContextuelE2e, PageInterneSansInspection) {
    auto& f = fenetre(Fenetre::accueil);
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    auto menu = clicDroit(o, 5, 5);
    ASSERT_TRUE(menu);
    const auto a = actions(*menu);
    EXPECT_EQ(std::count(a.begin(), a.end(), WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT), 0);
    fermerMenu();

    o.vue->basculerInspecteur();
    laisserTourner(300ms);
    EXPECT_FALSE(o.vue->inspecteurOuvert());
    WebKitSettings* reglages = webkit_web_view_get_settings(webkit(o).webkit());
    EXPECT_FALSE(webkit_settings_get_enable_developer_extras(reglages));
}

TEST_F(MenuContextuelE2e, OutilsDeDeveloppementOuvertsPuisFermesEtFermesSurNosPages) {
    auto& f = fenetre(serveur_.adresse("/liens.html"));
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    EXPECT_TRUE(webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(webkit(o).webkit())));

    o.vue->basculerInspecteur();
    ASSERT_TRUE(attendre([&] { return o.vue->inspecteurOuvert(); }));
    o.vue->basculerInspecteur();
    EXPECT_TRUE(attendre([&] { return !o.vue->inspecteurOuvert(); }));

    // Open on a web page, then the tab goes to one of ours: the tools go.
    o.vue->basculerInspecteur();
    ASSERT_TRUE(attendre([&] { return o.vue->inspecteurOuvert(); }));
    o.vue->charger(Fenetre::pageParametres);
    EXPECT_TRUE(attendre([&] { return !o.vue->inspecteurOuvert(); }));
}

}  // namespace
}  // namespace sorvenia

namespace sorvenia {
namespace {

// The dictionaries load with the first text field that takes the keyboard, not before.
TEST_F(MenuContextuelE2e, LesDictionnairesViennentAvecLePremierChamp) {
    auto& f = fenetre(serveur_.adresse("/liens.html"));
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    WebKitWebContext* contexte = webkit_web_view_get_context(webkit(o).webkit());
    if (webkit_web_context_get_spell_checking_enabled(contexte)) {
        GTEST_SKIP() << "an earlier test of this process loaded them: the engine has one spell checker per process";
    }
    x.cliquer(*o.vue->widget(), 300, 30);  // beside the first link: no text field
    evaluer(*o.vue, "document.getElementById('l').focus()");
    EXPECT_FALSE(webkit_web_context_get_spell_checking_enabled(contexte));
    x.cliquer(*o.vue->widget(), 100, 312);
    ASSERT_TRUE(attendre([&] { return webkit_web_context_get_spell_checking_enabled(contexte) == TRUE; }));
    const gchar* const* langues = webkit_web_context_get_spell_checking_languages(contexte);
    ASSERT_TRUE(langues && langues[0]);
}

// A misspelt French word in a field: the dictionary's suggestions come first, and choosing
// one puts it in the word's place.
TEST_F(MenuContextuelE2e, SuggestionsDOrthographeDansUnChamp) {
    auto& f = fenetre(serveur_.adresse("/liens.html"));
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    auto menu = clicDroit(o, 8 * 10 + 25, 312);  // on "ramaser"
    ASSERT_TRUE(menu);
    const auto a = actions(*menu);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.front(), WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS) << "no suggestion: is hunspell-fr installed?";
    EXPECT_EQ(std::count(a.begin(), a.end(), WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING), 1);
    EXPECT_EQ(std::count(a.begin(), a.end(), WEBKIT_CONTEXT_MENU_ACTION_PASTE), 1);
    EXPECT_EQ(std::count(a.begin(), a.end(), WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS), 0);

    GAction* suggestion = webkit_context_menu_item_get_gaction(menu->front());
    ASSERT_TRUE(suggestion);
    g_action_activate(suggestion, nullptr);
    EXPECT_TRUE(attendre([&] {
        return evaluer(*o.vue, "document.getElementById('t').value") == "\"Il faut ramasser\"";
    }));
    fermerMenu();
}

// "Page précédente" from a web page back to one of ours: through the view, which lets the
// engine load our page again (the engine's own item would be refused on the way).
TEST_F(MenuContextuelE2e, PagePrecedenteVersUneDeNosPages) {
    auto& f = fenetre(Fenetre::accueil);
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o); }));
    ASSERT_TRUE(charger(*o.vue, serveur_.adresse("/cible.html")));
    ASSERT_TRUE(attendre([&] { return o.vue->peutReculer() && o.titre == "Cible"; }));

    auto menu = clicDroit(o, 300, 200);
    ASSERT_TRUE(menu);
    const auto elements = nosElements(*menu);
    ASSERT_GE(elements.size(), 2u);
    EXPECT_TRUE(g_action_get_enabled(elements[0]));   // back
    EXPECT_FALSE(g_action_get_enabled(elements[1]));  // forward
    choisir(menu, 0);
    EXPECT_TRUE(attendre([&] { return o.url == Fenetre::accueil && !o.charge; }));
}

}  // namespace
}  // namespace sorvenia
