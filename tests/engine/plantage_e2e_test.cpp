// A web process that ends under its page, on the real engine: the tab shows our own page,
// "Cette page a planté", over the page's address, and "Recharger" brings the page back.

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>
#include <webkit/webkit.h>

#include "engine/moteur.hpp"
#include "interfaces/gobjet.hpp"
#include "platform/vue_webkit.hpp"
#include "support/processus_web.hpp"
#include "support/webkit_banc.hpp"
#include "app/entrees_x11.hpp"  // last: X macros

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

class Pont : public DestinatairePont {
public:
    bool possede(const VueWeb&) const override { return true; }
    void ouvrirTexte(VueWeb&, const std::string&) override { ++recus; }
    void commande(VueWeb&, const nlohmann::json&) override { ++recus; }
    int recus = 0;
};

class PlantageE2e : public test::BancWebkit {
protected:
    PlantageE2e() {
        serveur_.page("/a.html", "text/html", "<title>Page A</title>a");
        moteur_ = std::make_unique<Moteur>(reglages(), chemins(), [this] { return std::vector<DestinatairePont*>{&pont_}; });
        vue_ = moteur_->fabrique().creer();
        vue_->chargementReussi.connect([this] { ++visites_; });
        montrer(*vue_);
    }

    bool montre(const std::string& titre) {
        return attendre([&] { return vue_->titre() == titre && !vue_->enChargement(); });
    }

    // The ways a page's process ends under it: killed from outside, which the engine takes for
    // a crash (a SIGSEGV sent from outside leaves it running), and the engine's own call.
    enum class Fin { tuee, api };
    void finir(Fin fin) {
        if (fin == Fin::api) {
            webkit_web_view_terminate_web_process(dynamic_cast<VueWebkit&>(*vue_).webkit());
            return;
        }
        const auto processus = test::descendants("WebKitWebProces");
        ASSERT_FALSE(processus.empty());
        for (int pid : processus) ::kill(pid, SIGKILL);
    }

    std::pair<double, double> centre(const std::string& id) {
        const auto r = evaluer(*vue_, "(function(){var r=document.getElementById('" + id +
                                          "').getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                                          "Math.round(r.top+r.height/2);})()");
        if (!r) return {-1, -1};
        const std::string t = r->substr(1, r->size() - 2);
        return {std::stod(t.substr(0, t.find(','))), std::stod(t.substr(t.find(',') + 1))};
    }

    // What GTK shows of the view (not what the engine would draw into a snapshot of its own):
    // whether the page's background is ours, dark, and the heading's text shows over it.
    bool titreAffiche() {
        const auto r = evaluer(*vue_, "(function(){var r=document.querySelector('h1').getBoundingClientRect();"
                                      "return [r.left,r.top,r.width,r.height].map(Math.round).join(',');})()");
        if (!r) return false;
        int x = 0, y = 0, l = 0, h = 0;
        if (std::sscanf(r->c_str(), "\"%d,%d,%d,%d\"", &x, &y, &l, &h) != 4 || l <= 0 || h <= 0) return false;
        GtkWidget* w = vue_->widget()->gobj();
        const int W = gtk_widget_get_width(w), H = gtk_widget_get_height(w);
        auto image = GObjet<GdkPaintable>::adopter(gtk_widget_paintable_new(w));
        GtkSnapshot* instantane = gtk_snapshot_new();
        gdk_paintable_snapshot(image.get(), instantane, W, H);
        std::unique_ptr<GskRenderNode, decltype(&gsk_render_node_unref)> noeud(gtk_snapshot_free_to_node(instantane),
                                                                               gsk_render_node_unref);
        if (!noeud) return false;
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H), cairo_surface_destroy);
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
        gsk_render_node_draw(noeud.get(), cr.get());
        cairo_surface_flush(surface.get());
        const auto* octets = cairo_image_surface_get_data(surface.get());
        const int pas = cairo_image_surface_get_stride(surface.get());
        auto clarte = [&](int px, int py) {
            const auto* p = octets + py * pas + px * 4;
            return p[0] + p[1] + p[2];
        };
        if (clarte(2, 2) > 60) return false;  // not our dark background
        int plusClair = 0;
        for (int py = std::max(0, y); py < std::min(H, y + h); ++py)
            for (int px = std::max(0, x); px < std::min(W, x + l); ++px) plusClair = std::max(plusClair, clarte(px, py));
        return plusClair > 600;
    }

    Pont pont_;
    std::unique_ptr<Moteur> moteur_;
    std::unique_ptr<VueWeb> vue_;
    int visites_ = 0;
};

TEST_F(PlantageE2e, NotrePagePuisRecharger) {
    for (const Fin fin : {Fin::tuee, Fin::api}) {
        SCOPED_TRACE(fin == Fin::tuee ? "SIGKILL" : "API");
        const std::string adresse = serveur_.adresse("/a.html");
        vue_->charger(adresse);
        ASSERT_TRUE(montre("Page A"));
        ASSERT_TRUE(attendre([&] { return visites_ == 1; }, 2s));

        finir(fin);
        ASSERT_TRUE(montre("Cette page a planté")) << vue_->titre();
        // Drawn in the view left on screen, not a blank view under the title.
        EXPECT_TRUE(attendre([&] { return titreAffiche(); }, 5s));
        EXPECT_EQ(vue_->adresse(), adresse);
        EXPECT_EQ(vue_->securite(), Securite::aucune);
        EXPECT_EQ(evaluer(*vue_, "document.getElementById('recharger').getAttribute('href') + ',' + location.protocol"),
                  "\"" + adresse + ",about:\"");
        // Of no site's origin and out of the bridge's reach, as every page of a failed load.
        EXPECT_EQ(evaluer(*vue_, "typeof (window.webkit && window.webkit.messageHandlers && "
                                 "window.webkit.messageHandlers.sorvenia)"),
                  "\"undefined\"");
        EXPECT_EQ(visites_, 1);

        // "Recharger", pressed: the page again, a visit again.
        Gtk::init_gtkmm_internals();
        test::EntreesX11 x;
        x.focaliser(*Glib::wrap(GTK_WINDOW(gtk_widget_get_root(vue_->widget()->gobj()))));
        const auto [cx, cy] = centre("recharger");
        x.cliquer(*vue_->widget(), cx, cy);
        ASSERT_TRUE(montre("Page A"));
        EXPECT_EQ(vue_->adresse(), adresse);
        EXPECT_TRUE(attendre([&] { return visites_ == 2; }, 2s));
        visites_ = 0;
    }
    EXPECT_EQ(pont_.recus, 0);
}

// One of our own pages is never shown under our crash page (its address is trusted by the
// bridge): it comes back by itself.
TEST_F(PlantageE2e, UnePageInterneRevientDElleMeme) {
    test::DossierTemp::ecrire(pages() / "essai.html", "<!doctype html><title>essai</title>e");
    const std::string adresse = "sorvenia://accueil/essai.html";
    ASSERT_TRUE(charger(*vue_, adresse));
    ASSERT_TRUE(montre("essai"));
    const int chargements = visites_;
    finir(Fin::tuee);
    ASSERT_TRUE(attendre([&] { return visites_ > chargements && vue_->titre() == "essai"; }));
    EXPECT_EQ(vue_->adresse(), adresse);
}

}  // namespace
}  // namespace sorvenia
