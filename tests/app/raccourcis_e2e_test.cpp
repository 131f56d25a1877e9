// Shortcuts on real pages, pressed as real keys: a page that prevents the default of a key
// gets it and the menu's command stays still; a page that lets it pass leaves it to the
// command; the browser's own keys reach the browser whatever the page does.

#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <gtkmm/application.h>

#include "app/delegue.hpp"
#include "engine/moteur.hpp"
#include "platform/applications.hpp"
#include "platform/horloge_glib.hpp"
#include "support/webkit_banc.hpp"
#include "window/fenetre.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

// A text area, and every Ctrl key the page sees, in order. `garde` says whether the page
// keeps Ctrl+Z and Ctrl+T for itself.
std::string page(const std::string& titre, bool garde) {
    return "<title>" + titre + "</title><textarea id=t></textarea><script>"
           "window.recues = [];"
           "document.addEventListener('keydown', function (e) {"
           "  if (!e.ctrlKey || e.key === 'Control') return;"
           "  recues.push(e.key);"
           "  if (" + std::string(garde ? "true" : "false") + " && (e.key === 'z' || e.key === 't'))"
           "    e.preventDefault();"
           "});</script>";
}

class RaccourcisE2e : public test::BancWebkit {
protected:
    RaccourcisE2e()
        : application_(Gtk::Application::create(identifiant(), Gio::Application::Flags::NON_UNIQUE)),
          moteur_(reglages(), chemins(),
                  [this] {
                      const auto& t = delegue_.fenetres().toutes();
                      return std::vector<DestinatairePont*>(t.begin(), t.end());
                  }),
          delegue_(application_, Delegue::Lancement{
                                     [this](Fenetres&) -> FabriqueVues& { return moteur_.fabrique(); },
                                     reglages(),
                                     historique(),
                                     chemins().fichiers,
                                     horlogeSysteme(),
                                     applicationsBureau(),
                                     [](const std::string&, const std::string&) {},
                                     [](const std::string&) { return std::optional<std::filesystem::path>(); },
                                     [] {}}) {
        serveur_.page("/garde.html", "text/html", page("garde", true));
        serveur_.page("/laisse.html", "text/html", page("laisse", false));
    }
    ~RaccourcisE2e() override {
        delegue_.quitter();
        laisserTourner(100ms);
    }

    static std::string identifiant() {
        static int n = 0;
        return "fr.sorvenia.EssaisRaccourcis" + std::to_string(++n);
    }

    // The application started on `chemin`, its window in front, the page loaded.
    Fenetre& ouvrir(const std::string& chemin, const std::string& titre) {
        application_->register_application();
        delegue_.ouvrirAdresses({serveur_.adresse(chemin)});
        delegue_.terminerLancement();
        auto& f = *delegue_.fenetres().toutes().front();
        x_.focaliser(f);
        auto& o = *f.onglets().actif();
        EXPECT_TRUE(attendre([&] { return o.vue && !o.vue->enChargement() && o.titre == titre; }));
        return f;
    }

    // Types `texte` into the page's text area, as a user would.
    bool saisir(VueWeb& vue, const std::string& texte) {
        evaluer(vue, "t.focus(); 0");
        for (char c : texte) x_.taper({static_cast<KeySym>(c)});
        return attendre([&] { return evaluer(vue, "t.value") == "\"" + texte + "\""; });
    }

    Glib::RefPtr<Gtk::Application> application_;
    Moteur moteur_;
    Delegue delegue_;
    test::EntreesX11 x_;
};

TEST_F(RaccourcisE2e, UnePageQuiGardeCtrlZLeRecoitEtRienNEstAnnule) {
    auto& f = ouvrir("/garde.html", "garde");
    auto& vue = *f.onglets().actif()->vue;
    ASSERT_TRUE(saisir(vue, "abc"));
    x_.taper({XK_Control_L, XK_z});
    EXPECT_TRUE(attendre([&] { return evaluer(vue, "recues.join()") == "\"z\""; }));
    laisserTourner(1s);  // time for an undo to show, were one to run
    EXPECT_EQ(evaluer(vue, "t.value"), "\"abc\"");

    // Its own Ctrl+T does not keep the browser from opening a tab, nor does the page see it.
    x_.taper({XK_Control_L, XK_t});
    EXPECT_TRUE(attendre([&] { return f.onglets().onglets().size() == 2; }));
    EXPECT_EQ(f.onglets().decrire(), "0 1*");
    EXPECT_EQ(evaluer(vue, "recues.join()"), "\"z\"");
}

TEST_F(RaccourcisE2e, UnePageQuiLaissePasserCtrlZLaisseAnnulerLaSaisie) {
    auto& f = ouvrir("/laisse.html", "laisse");
    auto& vue = *f.onglets().actif()->vue;
    ASSERT_TRUE(saisir(vue, "abc"));
    // The engine binds no undo key of its own: the undo is the menu's command, reached by the
    // key the page handed back.
    x_.taper({XK_Control_L, XK_z});
    EXPECT_TRUE(attendre([&] { return evaluer(vue, "t.value") == "\"\""; }));
    EXPECT_EQ(evaluer(vue, "recues.join()"), "\"z\"");  // seen by the page first
}

// Back and forth with Alt and the arrows on a real page, which the engine would keep for itself
// were the page asked first; Ctrl+[ and Ctrl+] come back from the page.
TEST_F(RaccourcisE2e, AltEtLesFlechesReculentEtAvancent) {
    auto& f = ouvrir("/laisse.html", "laisse");
    auto& o = *f.onglets().actif();
    f.onglets().naviguer(*o.vue, serveur_.adresse("/garde.html"));
    ASSERT_TRUE(attendre([&] { return !o.vue->enChargement() && o.titre == "garde"; }));
    const struct {
        std::vector<KeySym> touches;
        const char* titre;
    } cas[] = {
        {{XK_Alt_L, XK_Left}, "laisse"},
        {{XK_Alt_L, XK_Right}, "garde"},
        {{XK_Control_L, XK_bracketleft}, "laisse"},
        {{XK_Control_L, XK_bracketright}, "garde"},
    };
    for (const auto& c : cas) {
        x_.taper(c.touches);
        EXPECT_TRUE(attendre([&] { return !o.vue->enChargement() && o.titre == c.titre; })) << c.titre;
    }
}

}  // namespace
}  // namespace sorvenia
