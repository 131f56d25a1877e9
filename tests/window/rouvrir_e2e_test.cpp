// On the real engine: a closed tab comes back with its back/forward history; the print
// dialog opens for the user's command, and a page calling `window.print()` in a loop gets
// only a few.

#include <string>

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include "support/attente.hpp"
#include "support/banc_fenetres.hpp"
#include "window/fenetre.hpp"
#include "window/logique/onglets_fermes.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class RouvrirE2e : public test::BancFenetres {
protected:
    RouvrirE2e() {
        serveur_.page("/a.html", "text/html", "<title>Page A</title><p>A</p>");
        serveur_.page("/b.html", "text/html", "<title>Page B</title><p>B</p>");
        serveur_.page("/boucle.html", "text/html",
                      "<title>Boucle</title><p>Imprime-moi.</p>"
                      "<script>function boucle() { for (let i = 0; i < 8; ++i) window.print(); "
                      "document.title = 'fini'; }</script>");
        moteur();
    }

    Fenetre& fenetre(const std::vector<std::string>& adresses) {
        Services s = services();
        s.fermes = &fermes_;
        return ouvrir(adresses, s);
    }
    static bool charge(const Onglet& o, const std::string& titre) {
        return o.vue && !o.charge && o.vue->titre() == titre && !o.vue->enChargement();
    }

    OngletsFermes fermes_;
};

TEST_F(RouvrirE2e, LOngletRouvertGardeSonHistorique) {
    auto& f = fenetre({serveur_.adresse("/a.html"), serveur_.adresse("/a.html")});
    auto& o = *f.onglets().onglets()[1];
    ASSERT_TRUE(attendre([&] { return charge(o, "Page A"); }));
    f.onglets().naviguer(*o.vue, serveur_.adresse("/b.html"));
    ASSERT_TRUE(attendre([&] { return charge(o, "Page B") && o.vue->peutReculer(); }));

    f.onglets().fermer(o);
    auto ferme = fermes_.depilerOnglet();
    ASSERT_TRUE(ferme);
    ASSERT_TRUE(ferme->etat);
    EXPECT_EQ(ferme->url, serveur_.adresse("/b.html"));
    auto& rouvert = f.onglets().rouvrir(std::move(*ferme), 1);
    ASSERT_TRUE(attendre([&] { return charge(rouvert, "Page B"); }));
    EXPECT_EQ(rouvert.url, serveur_.adresse("/b.html"));
    EXPECT_TRUE(rouvert.vue->peutReculer());
    EXPECT_FALSE(rouvert.vue->peutAvancer());

    f.onglets().retour();
    ASSERT_TRUE(attendre([&] { return charge(rouvert, "Page A"); }));
    EXPECT_EQ(rouvert.url, serveur_.adresse("/a.html"));
    EXPECT_TRUE(rouvert.vue->peutAvancer());
    f.onglets().avance();
    EXPECT_TRUE(attendre([&] { return charge(rouvert, "Page B"); }));
}

// Counts the print dialogs that open, each answered as soon as it shows, as the user would:
// the dialog is modal, the main loop turns inside it.
class Imprimantes {
public:
    Imprimantes() {
        source_ = g_timeout_add(50, &Imprimantes::tour, this);
    }
    ~Imprimantes() { g_source_remove(source_); }
    int vues = 0;
    GtkWindow* parent = nullptr;

private:
    static gboolean tour(gpointer donnee) {
        auto* moi = static_cast<Imprimantes*>(donnee);
        GListModel* fenetres = gtk_window_get_toplevels();
        for (guint i = 0; i < g_list_model_get_n_items(fenetres); ++i) {
            auto* w = static_cast<GtkWindow*>(g_list_model_get_item(fenetres, i));
            const bool dialogue = std::string(G_OBJECT_TYPE_NAME(w)) == "GtkPrintUnixDialog" &&
                                  gtk_widget_get_visible(GTK_WIDGET(w));
            if (dialogue) {
                ++moi->vues;
                moi->parent = gtk_window_get_transient_for(w);
                // Closed as by Escape or its window's button, or cancelled by its button.
                if (moi->vues % 2) {
                    gtk_window_close(w);
                } else {
                    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
                    gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_CANCEL);
                    G_GNUC_END_IGNORE_DEPRECATIONS
                }
            }
            g_object_unref(w);
            if (dialogue) break;
        }
        return G_SOURCE_CONTINUE;
    }
    guint source_ = 0;
};

TEST_F(RouvrirE2e, ImprimerOuvreLeDialogueEtUnePageNeLeBouclePas) {
    auto& f = fenetre({serveur_.adresse("/boucle.html")});
    auto& o = *f.onglets().onglets()[0];
    ASSERT_TRUE(attendre([&] { return charge(o, "Boucle"); }));
    Imprimantes imprimantes;
    f.onglets().imprimer();  // returns once the dialog is answered
    EXPECT_EQ(imprimantes.vues, 1);
    EXPECT_EQ(imprimantes.parent, GTK_WINDOW(f.gobj()));

    // Eight calls: three dialogs, the others refused at once, and the page goes on.
    evaluer(*o.vue, "setTimeout(boucle, 0); 0");
    EXPECT_TRUE(attendre([&] { return o.vue->titre() == "fini"; }, 30s));
    test::laisserTourner(200ms);
    EXPECT_EQ(imprimantes.vues, 4);
    // The user's own command still opens it.
    f.onglets().imprimer();
    EXPECT_EQ(imprimantes.vues, 5);
}

}  // namespace
}  // namespace sorvenia
