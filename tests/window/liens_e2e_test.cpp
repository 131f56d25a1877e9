// Links opened with the middle button, Ctrl, Ctrl+Shift and Shift, by real clicks on a real
// page: where each opens, which tab is shown, and that the page never follows such a click
// itself. A page's own script clicking a link with those keys opens no tab or window; nor
// does a click on a web page's link to an internal page.

#include <gtest/gtest.h>

#include "support/banc_fenetres.hpp"
#include "window/fenetre.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class LiensE2e : public test::BancFenetres {
protected:
    LiensE2e() {
        const std::string bloc = "position: fixed; left: 0; width: 300px; height: 60px; display: block";
        serveur_.page("/liens.html", "text/html",
                      "<title>Liens</title><style>a, button { " + bloc + " }</style>"
                      "<a id=b style='top: 0' href='/b.html'>b</a>"
                      "<a id=c style='top: 80px' href='/c.html'>c</a>"
                      "<a id=n style='top: 160px' href='/b.html' target=_blank>nouvelle</a>"
                      "<a id=i style='top: 240px' href='" + accueil + "'>interne</a>"
                      "<button style='top: 320px' onclick=\"for (const k of [{ctrlKey: true}, {shiftKey: true}, "
                      "{button: 1}]) document.getElementById('b').dispatchEvent(new MouseEvent('click', "
                      "Object.assign({bubbles: true, cancelable: true}, k)))\">script</button>");
        serveur_.page("/b.html", "text/html", "<title>Page B</title><p>B</p>");
        serveur_.page("/c.html", "text/html", "<title>Page C</title><p>C</p>");
        moteur();
    }
    static bool charge(Onglet& o) { return o.vue && !o.charge && o.titre != "Nouvel onglet"; }
    // The tabs' titles once loaded, "*" on the active one.
    static std::string titres(Fenetre& f) {
        std::string t;
        for (const auto& o : f.onglets().onglets()) {
            if (!t.empty()) t += ' ';
            t += o->titre + (o.get() == f.onglets().actif() ? "*" : "");
        }
        return t;
    }
    test::EntreesX11 x;
};

TEST_F(LiensE2e, ClicsSurDesLiens) {
    struct Clic {
        std::vector<KeySym> touches;
        unsigned bouton;  // 0: Enter on the link, focused
        double y;  // in the page
    };
    struct Cas {
        const char* quoi;
        std::vector<Clic> clics;
        std::string titres;     // this window's tabs after
        std::size_t fenetres;   // windows open after
        bool suivi = false;     // the page followed the link itself
    };
    const Clic milieuB{{}, 2, 30}, ctrlC{{XK_Control_L}, 1, 110};
    const Cas cas[] = {
        {"middle click: a tab behind", {milieuB}, "Liens* Page B", 1},
        {"Ctrl+click: a tab behind", {{{XK_Control_L}, 1, 30}}, "Liens* Page B", 1},
        {"a second one goes after the first", {milieuB, ctrlC}, "Liens* Page B Page C", 1},
        {"Ctrl+Shift+click: a tab in front", {{{XK_Control_L, XK_Shift_L}, 1, 30}}, "Liens Page B*", 1},
        {"Shift+click: a window", {{{XK_Shift_L}, 1, 30}}, "Liens*", 2},
        {"Ctrl+Enter on a focused link: a tab behind", {{{XK_Control_L}, 0, 30}}, "Liens* Page B", 1},
        {"Ctrl+Shift+Enter: a tab in front", {{{XK_Control_L, XK_Shift_L}, 0, 30}}, "Liens Page B*", 1},
        {"Shift+Enter: a window", {{{XK_Shift_L}, 0, 30}}, "Liens*", 2},
        {"middle click on a link to a new window: a tab behind", {{{}, 2, 190}}, "Liens* Page B", 1},
        {"middle click on a link to an internal page: nothing", {{{}, 2, 270}}, "Liens*", 1},
        // The page may go where its script clicks, as any script may take its page elsewhere.
        {"a script's clicks with keys: no new tab or window", {{{}, 1, 350}}, "Page B*", 1, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        fenetres_.detruireToutes();
        auto& f = ouvrir({serveur_.adresse("/liens.html")});
        auto& o = *f.onglets().onglets()[0];
        ASSERT_TRUE(attendre([&] { return charge(o); }));
        x.focaliser(f);
        ASSERT_TRUE(attendre([&] { return o.vue->widget()->get_mapped(); }));
        for (const Clic& clic : c.clics) {
            const auto avant = f.onglets().onglets().size() + fenetres_.toutes().size();
            if (clic.bouton == 0) {
                evaluer(*o.vue, "document.elementFromPoint(100, " + std::to_string(clic.y) + ").focus(); 0");
                auto touches = clic.touches;
                touches.push_back(XK_Return);
                x.taper(touches);
            } else {
                x.cliquerAvec(clic.touches, *o.vue->widget(), 100, clic.y, clic.bouton);
            }
            if (c.titres != "Liens*" && !c.suivi) {
                ASSERT_TRUE(attendre([&] {
                    return f.onglets().onglets().size() + fenetres_.toutes().size() > avant;
                }));
            }
        }
        for (const auto& autre : f.onglets().onglets()) ASSERT_TRUE(attendre([&] { return charge(*autre); }));
        laisserTourner(500ms);  // anything refused would be in by now
        EXPECT_EQ(titres(f), c.titres);
        EXPECT_EQ(fenetres_.toutes().size(), c.fenetres);
        // The page clicked never followed the link.
        if (!c.suivi) {
            EXPECT_EQ(o.url, serveur_.adresse("/liens.html"));
            EXPECT_EQ(o.vue->adresse(), serveur_.adresse("/liens.html"));
        }
        if (c.fenetres == 2) {
            auto& nouvelle = *fenetres_.toutes()[1];
            auto& b = *nouvelle.onglets().onglets().at(0);
            EXPECT_TRUE(attendre([&] { return charge(b); }));
            EXPECT_EQ(titres(nouvelle), "Page B*");
            EXPECT_EQ(b.url, serveur_.adresse("/b.html"));
        }
    }
}

}  // namespace
}  // namespace sorvenia
