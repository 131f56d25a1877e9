// Sites' icons on the real engine: a page's <link rel=icon> reaches its tab and the engine's
// store (what the history rows ask), a broken, huge or animated icon changes nothing else, and the
// internal scheme's icon address serves the browser's pages only.

#include <string>

#include <cairo.h>
#include <gtest/gtest.h>

#include "support/banc_fenetres.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

// A PNG of `l` × `h` pixels, all one opaque colour.
std::string png(int l, int h, double r, double g, double b) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string sortie;
    cairo_surface_write_to_png_stream(
        s,
        [](void* o, const unsigned char* d, unsigned int n) {
            static_cast<std::string*>(o)->append(reinterpret_cast<const char*>(d), n);
            return CAIRO_STATUS_SUCCESS;
        },
        &sortie);
    cairo_surface_destroy(s);
    return sortie;
}

std::string encoder(const std::string& texte) {
    std::unique_ptr<gchar, void (*)(gpointer)> e(g_uri_escape_string(texte.c_str(), nullptr, FALSE), g_free);
    return e.get();
}

class IconesE2e : public test::BancFenetres {
protected:
    IconesE2e() {
        serveur_.page("/rouge.png", "image/png", png(32, 32, 0.9, 0.1, 0.1));
        serveur_.page("/casse.png", "image/png", "\x89PNG\r\n\x1a\nceci n'est pas une image");
        serveur_.page("/enorme.png", "image/png", png(4000, 4000, 0.1, 0.2, 0.9));
        // One pixel, red then blue, looping: two frames of a tenth of a second.
        static const unsigned char gif[] = {
            'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xff, 0, 0, 0, 0, 0xff,
            0x21, 0xff, 0x0b, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
            0x21, 0xf9, 4, 4, 10, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
            0x21, 0xf9, 4, 4, 10, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4c, 0x01, 0,
            0x3b};
        serveur_.page("/anime.png", "image/gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif));
        for (const char* nom : {"rouge", "casse", "enorme", "anime"}) {
            serveur_.page(std::string("/") + nom + ".html", "text/html",
                          std::string("<title>Page ") + nom + "</title><link rel=icon href=/" + nom +
                              ".png><p>" + nom);
        }
        serveur_.page("/sans.html", "text/html", "<title>Sans</title><p>sans icône");
    }
    Onglet& page(Fenetre& f) { return *f.onglets().onglets().at(0); }
    bool chargee(Onglet& o, const std::string& titre) {
        return attendre([&] { return o.vue && !o.charge && o.titre == titre; });
    }
    // What the store answers for `adresse`, as the history rows ask it.
    IconeSite stockee(const std::string& adresse) {
        bool recue = false;
        IconeSite icone;
        moteur().fabrique().iconePage(adresse, [&](IconeSite i) {
            icone = std::move(i);
            recue = true;
        });
        EXPECT_TRUE(attendre([&] { return recue; }));
        return icone;
    }
    // An <img> of `src` in the page: its width once loaded, or -1 when it failed.
    std::optional<std::string> image(VueWeb& vue, const std::string& src) {
        evaluer(vue, "window.__img = 'attente'; var i = new Image(); i.onload = function () {"
                     " window.__img = String(i.naturalWidth); }; i.onerror = function () { window.__img = '-1'; };"
                     " i.src = '" + src + "'; 1");
        std::optional<std::string> r;
        attendre([&] {
            r = evaluer(vue, "window.__img");
            return r && *r != "\"attente\"";
        });
        return r;
    }
};

TEST_F(IconesE2e, LIconeDUnePageAtteintSonOngletEtLeMagasin) {
    const std::string adresse = serveur_.adresse("/rouge.html");
    auto& f = ouvrir({adresse});
    Onglet& o = page(f);
    ASSERT_TRUE(chargee(o, "Page rouge"));
    ASSERT_TRUE(attendre([&] { return o.icone != nullptr; }));
    EXPECT_EQ(o.icone->largeur, 32);
    EXPECT_EQ(o.icone->hauteur, 32);
    // Premultiplied ARGB: opaque, mostly red.
    const std::uint32_t p = o.icone->pixels[16 * 32 + 16];
    EXPECT_EQ(p >> 24, 0xffu);
    EXPECT_GT((p >> 16) & 0xff, 200u);
    EXPECT_LT(p & 0xff, 60u);
    EXPECT_EQ(f.bandeau().lire()[0].icone, o.icone);

    const IconeSite s = stockee(adresse);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->largeur, 32);
    EXPECT_EQ(stockee(serveur_.adresse("/jamais-vue.html")), nullptr);

    // Another page without an icon: the tab no longer shows the first one's.
    ASSERT_TRUE(charger(*o.vue, serveur_.adresse("/sans.html")));
    EXPECT_TRUE(attendre([&] { return o.icone == nullptr; }));
}

TEST_F(IconesE2e, UneIconeCasseeOuEnormeNeChangeRienDAutre) {
    struct Cas {
        const char* nom;
        int cote;  // of the icon kept, still; 0: none
    };
    for (const Cas& c : {Cas{"casse", 0}, Cas{"enorme", kCoteIcone}, Cas{"anime", 1}}) {
        SCOPED_TRACE(c.nom);
        const std::string adresse = serveur_.adresse(std::string("/") + c.nom + ".html");
        auto& f = ouvrir({adresse});
        Onglet& o = page(f);
        ASSERT_TRUE(chargee(o, std::string("Page ") + c.nom));
        ASSERT_TRUE(attendre([&] { return serveur_.atteint("127.0.0.1", std::string("/") + c.nom + ".png"); }));
        if (c.cote) {
            ASSERT_TRUE(attendre([&] { return o.icone != nullptr; }, 30s));
            EXPECT_EQ(o.icone->largeur, c.cote);
            EXPECT_EQ(o.icone->hauteur, c.cote);
        } else {
            // Whatever the engine tried, the store has no icon for it and the tab none.
            EXPECT_EQ(stockee(adresse), nullptr);
            EXPECT_EQ(o.icone, nullptr);
        }
        EXPECT_EQ(o.titre, std::string("Page ") + c.nom);
        EXPECT_EQ(evaluer(*o.vue, "document.body.textContent"), std::string("\"") + c.nom + "\"");
        EXPECT_FALSE(o.charge);
    }
}

TEST_F(IconesE2e, LAdresseDesIconesServitLesPagesInternesSeulement) {
    const std::string adresse = serveur_.adresse("/rouge.html");
    auto& web = ouvrir({adresse});
    Onglet& o = page(web);
    ASSERT_TRUE(chargee(o, "Page rouge"));
    ASSERT_TRUE(attendre([&] { return o.icone != nullptr; }));
    const std::string icone = "sorvenia://icones/?page=" + encoder(adresse);

    auto& interne = ouvrir({Fenetre::accueil});
    Onglet& accueil = page(interne);
    ASSERT_TRUE(attendre([&] { return accueil.vue && !accueil.charge; }));
    EXPECT_EQ(image(*accueil.vue, icone), "\"32\"");
    EXPECT_EQ(image(*accueil.vue, icone + "&taille=64"), "\"64\"");
    EXPECT_EQ(image(*accueil.vue, "sorvenia://icones/?page=" + encoder(serveur_.adresse("/sans.html"))), "\"-1\"");
    EXPECT_EQ(image(*accueil.vue, "sorvenia://icones/?page=nimporte"), "\"-1\"");

    // A web page neither shows it nor reads it: it would tell where the user went.
    EXPECT_EQ(image(*o.vue, icone), "\"-1\"");
    EXPECT_EQ(recuperer(*o.vue, icone), "erreur");
    EXPECT_EQ(evaluer(*o.vue, "(function () { try { var x = new XMLHttpRequest(); x.open('GET', '" + icone +
                                  "', false); x.send(); return x.status + ':' + x.responseText.length; }"
                                  " catch (e) { return 'refus'; } })()"),
              "\"refus\"");
}

TEST_F(IconesE2e, LesTuilesDeLAccueilMontrentLIconeConnueSinonLaLettre) {
    const std::string rouge = serveur_.adresse("/rouge.html");
    auto& web = ouvrir({rouge});
    Onglet& o = page(web);
    ASSERT_TRUE(chargee(o, "Page rouge"));
    ASSERT_TRUE(attendre([&] { return o.icone != nullptr; }));
    reglages().poser("Raccourcis", R"([{"nom": "Rouge", "url": ")" + rouge + R"("},
                                       {"nom": "Sans", "url": ")" + serveur_.adresse("/sans.html") + R"("}])");

    auto& interne = ouvrir({Fenetre::accueil});
    Onglet& accueil = page(interne);
    ASSERT_TRUE(attendre([&] { return accueil.vue && !accueil.charge; }));
    const std::string tuiles =
        "Array.from(document.querySelectorAll('#tuiles a.ouvrir .pastille')).map(function (p) {"
        " var i = p.querySelector('img'); return i ? 'icone ' + i.naturalWidth : p.textContent; }).join(',')";
    const std::string attendu = "\"icone 28,S\"";  // 28 pixels at scale 1
    std::optional<std::string> vu;
    EXPECT_TRUE(attendre([&] {
        vu = evaluer(*accueil.vue, tuiles);
        return vu == attendu;
    })) << vu.value_or("rien");
}

}  // namespace
}  // namespace sorvenia
