// The engine fixtures' leak check: a web view or a window made while the tracker lives is
// reported alive while something keeps it, with what it holds, and no more once released.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <gtkmm/applicationwindow.h>
#include <gtkmm/init.h>
#include <webkit/webkit.h>

#include "support/suivi_objets.hpp"

namespace sorvenia::test {
namespace {

long combien(const SuiviObjets& suivi, const std::string& nom) {
    const auto noms = suivi.vivants();
    return std::count(noms.begin(), noms.end(), nom);
}

TEST(SuiviObjetsE2e, UneVueGardeeResteVivanteUneVueLibereeNon) {
    // The engine's default session, made on first use, lives as long as the process: only
    // the objects of our own making are counted.
    SuiviObjets suivi;
    WebKitWebContext* contexte = webkit_web_context_new();
    GtkWidget* vue = GTK_WIDGET(g_object_ref_sink(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte, nullptr)));
    g_object_unref(contexte);  // the view holds it now
    EXPECT_EQ(combien(suivi, "WebKitWebView"), 1);
    EXPECT_EQ(combien(suivi, "WebKitWebContext"), 1);
    g_object_unref(vue);
    EXPECT_EQ(combien(suivi, "WebKitWebView"), 0);
    EXPECT_EQ(combien(suivi, "WebKitWebContext"), 0);
    EXPECT_EQ(combien(suivi, "WebKitUserContentManager"), 0);

    // A tracker sees only what is made while it lives; the one before it takes over again.
    WebKitWebContext* avant = webkit_web_context_new();
    {
        SuiviObjets autre;
        EXPECT_EQ(autre.suivis(), 0);
    }
    WebKitWebContext* apres = webkit_web_context_new();
    EXPECT_EQ(combien(suivi, "WebKitWebContext"), 2);
    g_object_unref(avant);
    g_object_unref(apres);
    EXPECT_EQ(combien(suivi, "WebKitWebContext"), 0);
}

// Windows too, a C++ subclass's included: one kept by a stray reference after its closing
// stays reported.
TEST(SuiviObjetsE2e, UneFenetreRetenueApresSaFermetureResteVivante) {
    Gtk::init_gtkmm_internals();  // GTK itself is started by main
    SuiviObjets suivi;
    auto* fenetre = new Gtk::ApplicationWindow();
    GObject* objet = G_OBJECT(fenetre->gobj());
    EXPECT_EQ(combien(suivi, G_OBJECT_TYPE_NAME(objet)), 1);
    g_object_ref(objet);
    delete fenetre;
    EXPECT_EQ(suivi.vivants().size(), 1u);
    g_object_unref(objet);
    EXPECT_TRUE(suivi.vivants().empty());
}

}  // namespace
}  // namespace sorvenia::test
