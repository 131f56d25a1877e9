/*
 * Paints the notice bubble onto an in-memory surface and reads pixels at its edge, marker and
 * button. The button's place comes from the same geometry function as the layout, so these tests
 * check the painting against it.
 */
#include <gtest/gtest.h>

#include <gtkmm/init.h>

#include "settings/da.hpp"
#include "views/dessin_bulle.hpp"
#include "views/logique/geometrie_bulle.hpp"
#include "views/pixels.hpp"

namespace sorvenia {
namespace {

using test::pixelEst;

class DessinBulle : public testing::Test {
protected:
    static void SetUpTestSuite() { Gtk::init_gtkmm_internals(); }
    Cairo::RefPtr<Cairo::ImageSurface> peindre(const SceneBulle& scene) {
        auto s = Cairo::ImageSurface::create(Cairo::Surface::Format::ARGB32, static_cast<int>(scene.largeur), 46);
        dessinerBulle(Cairo::Context::create(s), scene);
        return s;
    }
};

TEST_F(DessinBulle, PanelMarkerAndButton) {
    SceneBulle scene{484, 46, "Une mise à jour est prête.", "Redémarrer", 80, {}};
    auto s = peindre(scene);
    EXPECT_EQ(test::lirePixel(s, 0, 0).alpha, 0);  // rounded corner
    EXPECT_TRUE(pixelEst(s, 242, 0, DA::filet));   // the edge (half a pixel inside)
    EXPECT_TRUE(pixelEst(s, 242, 2, DA::fond));
    EXPECT_TRUE(pixelEst(s, 19, 23, Teintes{}.braise));  // the marker's centre
    const Rectangle bouton = bulle::zoneAction(484, 46, 80);
    // The button is 102 wide from x 370, so this reads x 373, left of its label: accent at a
    // quarter strength over the panel.
    EXPECT_TRUE(pixelEst(s, bouton.x + 3, bouton.milieuY(), test::melange(Teintes{}.braise, 0.25, DA::fond)));
    EXPECT_TRUE(pixelEst(s, bouton.x - 3, bouton.milieuY(), DA::fond));  // the message stops before it
}

TEST_F(DessinBulle, NoButtonWithoutAction) {
    SceneBulle scene{364, 46, "Ajouté à ton accueil.", "", {}, {}};
    auto s = peindre(scene);
    // A button would end 12 before the right edge, at 352. This stretch must be bare, which also
    // needs a message short enough to end before x 300.
    for (int x = 300; x < 352; ++x) ASSERT_TRUE(pixelEst(s, x, 23, DA::fond));
}

}  // namespace
}  // namespace sorvenia
