// The suggestion list as painted: panel, highlighted row with its accent bar, symbols at full
// strength on the first row only, and page titles that stay plain text on one line.

#include <filesystem>
#include <fstream>

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtkmm/init.h>

#include "settings/da.hpp"
#include "support/dossier_temp.hpp"
#include "views/dessin_suggestions.hpp"
#include "views/icones.hpp"
#include "views/logique/geometrie_suggestions.hpp"
#include "views/pixels.hpp"

namespace sorvenia {
namespace {

using test::pixelEst;

// Every symbol is a full square: its pixels tell the opacity it was drawn at. Symbols are read
// from the program's resources only, so the square is compiled into one of them, registered for
// this suite under the symbols' folder.
GResource* ressourceCarre = nullptr;
constexpr const char* kCarre = "/fr/sorvenia/symboles/essai/carre.png";

class DessinSuggestions : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Gtk::init_gtkmm_internals();
        test::DossierTemp d;
        auto carre = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 16, 16);
        Cairo::Context::create(carre)->paint();
        carre->write_to_png((d / "carre.png").string());
        std::ofstream(d / "essai.xml") << "<gresources><gresource prefix='/fr/sorvenia/symboles/essai'>"
                                          "<file>carre.png</file></gresource></gresources>";
        const std::string source = "--sourcedir=" + d.chemin().string();
        const std::string cible = "--target=" + (d / "essai.gresource").string();
        const std::string xml = (d / "essai.xml").string();
        const char* argv[] = {"glib-compile-resources", source.c_str(), cible.c_str(), xml.c_str(), nullptr};
        gint statut = 1;
        ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                 nullptr, nullptr, &statut, nullptr) &&
                    statut == 0);
        ressourceCarre = g_resource_load((d / "essai.gresource").c_str(), nullptr);
        ASSERT_TRUE(ressourceCarre);
        g_resources_register(ressourceCarre);
    }
    static void TearDownTestSuite() {
        if (!ressourceCarre) return;
        g_resources_unregister(ressourceCarre);
        g_resource_unref(ressourceCarre);
        ressourceCarre = nullptr;
    }
    Cairo::RefPtr<Cairo::ImageSurface> peindre(std::vector<LigneSuggestion> lignes, int choix) {
        SceneSuggestions scene;
        scene.largeur = 600;
        scene.hauteur = suggestions::hauteurLigne * static_cast<double>(lignes.size()) + 2 * suggestions::marge;
        scene.lignes = std::move(lignes);
        scene.choix = choix;
        scene.icones = &icones;
        auto s = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, 600, static_cast<int>(scene.hauteur));
        dessinerSuggestions(Cairo::Context::create(s), scene);
        return s;
    }
    Icones icones{[](const std::string&, int) { return std::string(kCarre); }};
};

TEST_F(DessinSuggestions, PanneauLigneSurligneeEtSymboles) {
    auto s = peindre({{"Aller à a.fr", "", "https://a.fr", "globe"},
                      {"A", "https://a.fr/x", "https://a.fr/x", "clock"},
                      {"B", "https://b.fr/", "https://b.fr/", "clock"}},
                     1);
    EXPECT_EQ(test::lirePixel(s, 0, 0).alpha, 0);  // rounded corner
    EXPECT_TRUE(pixelEst(s, 300, 0, DA::filet));
    EXPECT_TRUE(pixelEst(s, 300, 2, DA::fond));
    const Rectangle r1 = suggestions::ligne(1, 600);
    EXPECT_TRUE(pixelEst(s, 300, static_cast<int>(r1.maxY()) - 3, DA::survol));
    EXPECT_TRUE(pixelEst(s, static_cast<int>(r1.x) + 1, static_cast<int>(r1.milieuY()), Teintes{}.braise));
    EXPECT_TRUE(pixelEst(s, 300, static_cast<int>(suggestions::ligne(2, 600).maxY()) - 3, DA::fond));

    // The symbol in the brume colour: full on the first row, at 0.6 on the others.
    auto centre = [](const Rectangle& r) { return std::pair{static_cast<int>(r.milieuX()), static_cast<int>(r.milieuY())}; };
    const auto [x0, y0] = centre(suggestions::symbole(suggestions::ligne(0, 600)));
    const auto [x2, y2] = centre(suggestions::symbole(suggestions::ligne(2, 600)));
    EXPECT_TRUE(pixelEst(s, x0, y0, DA::brume));
    EXPECT_TRUE(pixelEst(s, x2, y2, test::melange(DA::brume, 0.6, DA::fond), 2));
}

TEST_F(DessinSuggestions, UnTitreDePageResteDuTexteSurUneLigne) {
    std::string titre = "<b>gras</b>\n\u202E";
    for (int i = 0; i < 300; ++i) titre += "W\u0301";  // 300 graphemes of two code points
    titre += "\xff\nfin";
    auto s = peindre({{"Rechercher « x »", "", "u", "magnifyingglass"},
                      {titre, "https://a.fr/", "https://a.fr/", "clock"},
                      {"C", "", "u", "clock"}},
                     -1);
    const Rectangle r1 = suggestions::ligne(1, 600);
    const Rectangle texte = suggestions::zoneTexte(r1);
    bool encre = false;
    for (int x = static_cast<int>(texte.x); x < static_cast<int>(texte.maxX()) && !encre; ++x)
        encre = !test::proche(test::lire(s, x, static_cast<int>(texte.milieuY())), DA::fond, 8);
    EXPECT_TRUE(encre) << "the title was drawn";
    // Cut at the tail inside its zone, and never onto the rows above or below.
    for (int y = static_cast<int>(r1.y); y < static_cast<int>(r1.maxY()); ++y)
        for (int x = static_cast<int>(texte.maxX()) + 1; x < 595; ++x)
            ASSERT_TRUE(pixelEst(s, x, y, DA::fond));
    for (int x = static_cast<int>(texte.x); x < static_cast<int>(texte.maxX()); ++x) {
        ASSERT_TRUE(pixelEst(s, x, static_cast<int>(r1.y) + 1, DA::fond));
        ASSERT_TRUE(pixelEst(s, x, static_cast<int>(r1.maxY()) - 1, DA::fond));
    }
}

}  // namespace
}  // namespace sorvenia

namespace sorvenia {
namespace {

TEST_F(DessinSuggestions, UneLigneDHistoriqueMontreLIconeDuSiteEnEntier) {
    const Couleur vert{20, 200, 40};
    auto icone = std::make_shared<ImageIcone>();
    icone->largeur = icone->hauteur = 32;
    icone->pixels.assign(32 * 32, 0xff000000u | (20u << 16) | (200u << 8) | 40u);
    LigneSuggestion avec{"A", "https://a.fr/x", "https://a.fr/x", "clock"};
    avec.icone = icone;
    auto s = peindre({{"Aller à a.fr", "", "https://a.fr", "globe"}, avec,
                      {"B", "https://b.fr/", "https://b.fr/", "clock"}},
                     -1);
    const Rectangle b1 = suggestions::symbole(suggestions::ligne(1, 600));
    const Rectangle b2 = suggestions::symbole(suggestions::ligne(2, 600));
    // In its own colours at full strength, where a symbol would be dimmed.
    EXPECT_TRUE(test::pixelEst(s, static_cast<int>(b1.milieuX()), static_cast<int>(b1.milieuY()), vert));
    EXPECT_TRUE(test::pixelEst(s, static_cast<int>(b2.milieuX()), static_cast<int>(b2.milieuY()),
                               test::melange(DA::brume, 0.6, DA::fond), 2));
}

}  // namespace
}  // namespace sorvenia
