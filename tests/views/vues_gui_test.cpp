// The tab strip and the bubble as real widgets in a window: the loading animation's timer, the
// bubble's measured size and place, and the strip's presses reaching its signals. Clicks with
// a real pointer through the whole window are the window's tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/fixed.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "support/attente.hpp"
#include "support/horloge_factice.hpp"
#include "views/bandeau.hpp"
#include "views/bulle.hpp"

namespace sorvenia {
namespace {

using namespace std::chrono_literals;

using test::attendre;

// Puts a real strip in a shown window. `lire` hands it the tiles and counts the calls, so a
// growing `lectures` is how a test knows that the strip has asked for its tiles again.
class BandeauGui : public testing::Test {
protected:
    static void SetUpTestSuite() { Gtk::init_gtkmm_internals(); }  // GTK itself is started by main
    void SetUp() override {
        fenetre = std::make_unique<Gtk::Window>();
        fenetre->set_default_size(1000, 200);
        // Managed: the window owns the strip once it is its child, so `bandeau` dangles as soon as
        // `fenetre` is reset.
        bandeau = Gtk::make_managed<Bandeau>();
        bandeau->set_valign(Gtk::Align::START);
        bandeau->lire = [this] {
            ++lectures;
            return tuiles;
        };
        fenetre->set_child(*bandeau);
        fenetre->present();
        // The width is only allocated once the main loop has run, and the presses below are
        // computed for 1000.
        ASSERT_TRUE(attendre([&] { return bandeau->get_width() == 1000 && lectures > 0; }));
    }
    void TearDown() override { fenetre.reset(); }
    void redessiner() {
        // Taken before the request, so that only a later read ends the wait. A failed assertion
        // here leaves this helper, not the calling test.
        const int avant = lectures;
        bandeau->redessiner();
        ASSERT_TRUE(attendre([&] { return lectures > avant; }));
    }

    std::vector<TuileOnglet> tuiles{{"https://a.test/", "A", false, false, false},
                                    {"https://b.test/", "B", false, false, true}};
    int lectures = 0;
    std::unique_ptr<Gtk::Window> fenetre;
    Bandeau* bandeau = nullptr;
};

TEST_F(BandeauGui, BreathesOnlyWhileATabLoads) {
    EXPECT_EQ(bandeau->get_height(), 40);
    EXPECT_FALSE(bandeau->respire());
    tuiles[0].charge = true;
    redessiner();
    EXPECT_TRUE(bandeau->respire());
    const int avant = lectures;  // the timer redraws by itself
    // Three more reads without any request from the test: a single leftover redraw would not be
    // enough to pass.
    ASSERT_TRUE(attendre([&] { return lectures >= avant + 3; }));
    tuiles[0].charge = false;
    redessiner();
    EXPECT_FALSE(bandeau->respire());
}

TEST_F(BandeauGui, BreathingStopsWhileNothingIsDrawn) {
    // Ends with the window's notice of the finished load, or, without one, found by the timer.
    for (const bool notice : {true, false}) {
        // The first round leaves the window hidden, so the second must show it again.
        fenetre->set_visible(true);
        ASSERT_TRUE(attendre([&] { return bandeau->get_mapped(); }));
        tuiles[0].charge = true;
        redessiner();
        ASSERT_TRUE(bandeau->respire());
        fenetre->set_visible(false);  // no more frames, as in a minimised window
        ASSERT_TRUE(attendre([&] { return !bandeau->get_mapped(); }));

        tuiles[0].charge = false;
        // With the notice, the state must be right as soon as the call returns, as the loop gets
        // no turn in between. Without it, the loop has to run until the timer finds that nothing
        // loads any more.
        if (notice) {
            bandeau->redessiner();
            EXPECT_FALSE(bandeau->respire());
        } else {
            EXPECT_TRUE(attendre([&] { return !bandeau->respire(); }));
        }
    }
}

TEST_F(BandeauGui, TimerDiesWithTheStrip) {
    tuiles[1].charge = true;
    redessiner();
    ASSERT_TRUE(bandeau->respire());
    fenetre.reset();  // the strip goes with its window while the timer runs
    // Nothing is checked afterwards: the loop runs on so that a timer outliving the strip would
    // fire here and touch a destroyed widget.
    test::laisserTourner(150ms);
}

TEST_F(BandeauGui, PressesReachTheSignals) {
    std::vector<std::string> journal;
    bandeau->activer.connect([&](std::size_t i) { journal.push_back("activer " + std::to_string(i)); });
    bandeau->fermer.connect([&](std::size_t i) { journal.push_back("fermer " + std::to_string(i)); });
    bandeau->nouvelOnglet.connect([&] { journal.push_back("nouvel"); });
    // Same width, height and number of tabs as the strip on screen, so the points computed here
    // fall where the strip expects them. Change the window or `tuiles` and this must follow.
    const bandeau::Geometrie g(1000, 40, 2);
    const Rectangle croix1 = bandeau::boiteCroix(g.onglet(1));

    bandeau->pression(1, 1, g.onglet(0).milieuX(), 20);
    bandeau->pression(1, 1, croix1.milieuX(), croix1.milieuY());  // active tab's cross
    bandeau->pression(2, 1, g.onglet(0).milieuX(), 20);           // middle press
    bandeau->pression(3, 1, g.onglet(0).milieuX(), 20);           // right press: nothing
    bandeau->pression(1, 1, g.plus().milieuX(), g.plus().milieuY());
    bandeau->pression(1, 2, 40, 20);                              // empty strip: the window's
    // Six presses give four entries, compared in order: the right press and the one on the empty
    // strip leave none.
    EXPECT_EQ(journal, (std::vector<std::string>{"activer 0", "fermer 1", "fermer 0", "nouvel"}));

    bandeau->pointeur(g.onglet(0).milieuX(), 20);
    EXPECT_EQ(bandeau->survol(), (bandeau::Survol{0, false}));
    bandeau->sortie();
    EXPECT_EQ(bandeau->survol(), bandeau::Survol{});

    bandeau->lire = nullptr;  // no window: nothing is handled
    // The same press gave "activer 0" earlier, so an unchanged count of four comes from the
    // missing `lire` alone.
    bandeau->pression(1, 1, g.onglet(0).milieuX(), 20);
    EXPECT_EQ(journal.size(), 4u);
}

// The toolbar's buttons ask the display's icon theme by name: at the sizes and scales they
// are drawn at, every symbol is the program's own image, never a file of the desktop's theme.
TEST(IconesGui, TheDisplaysThemeFindsEverySymbolInTheProgram) {
    Gtk::init_gtkmm_internals();
    auto affichage = Gdk::Display::get_default();
    ASSERT_TRUE(affichage);
    poserSymboles(affichage);
    poserSymboles(affichage);  // once is enough: the folder is not added again
    auto theme = Gtk::IconTheme::get_for_display(affichage);
    const auto chemins = theme->get_resource_path();
    EXPECT_EQ(std::count(chemins.begin(), chemins.end(), std::string(kRessourcesSymboles)), 1);
    const std::string racine = "resource://" + std::string(kRessourcesSymboles) + "/";
    for (const auto& [symbole, nom] : tableIcones()) {
        ASSERT_TRUE(theme->has_icon(std::string(nom))) << symbole;
        for (int taille : {14, 16})
            for (int echelle : {1, 2}) {
                auto icone = theme->lookup_icon(std::string(nom), taille, echelle, Gtk::TextDirection::NONE,
                                                Gtk::IconLookupFlags::FORCE_SYMBOLIC);
                auto fichier = icone ? icone->get_file() : Glib::RefPtr<Gio::File>{};
                ASSERT_TRUE(fichier) << symbole;
                EXPECT_TRUE(fichier->get_uri().starts_with(racine)) << symbole << ": " << fichier->get_uri();
                EXPECT_TRUE(icone->is_symbolic()) << symbole;
            }
    }
}

TEST(BulleGui, MeasuredPlacedAndPressed) {
    Gtk::init_gtkmm_internals();
    // The fades follow this clock, so the test steps through them without waiting.
    test::HorlogeFactice horloge;
    Gtk::Window fenetre;
    fenetre.set_default_size(900, 400);
    auto* racine = Gtk::make_managed<Gtk::Fixed>();
    racine->set_hexpand(true);
    racine->set_vexpand(true);
    auto* bulle = Gtk::make_managed<Bulle>(horloge);
    racine->put(*bulle, 0, 0);
    // The bubble only announces its new frame; its container has to move it, or the position read
    // back below would stay at 0, 0.
    bulle->deplacee.connect([&] { racine->move(*bulle, bulle->cadre().x, bulle->cadre().y); });
    fenetre.set_child(*racine);
    fenetre.present();
    // The place is counted from the right edge, so the container needs its real width before the
    // bubble is shown.
    ASSERT_TRUE(attendre([&] { return racine->get_width() == 900; }));
    EXPECT_FALSE(bulle->get_visible());

    int appels = 0;
    bulle->montrer("Une mise à jour est prête.", "Redémarrer", [&] { ++appels; });
    const Rectangle c = bulle->cadre();
    EXPECT_GT(c.largeur, 200);
    EXPECT_LT(c.largeur, 400);
    // Kept 16 from the right edge: a bubble 300 wide would start at 900 - 16 - 300 = 584.
    EXPECT_EQ(c.x, 900 - 16 - c.largeur);
    EXPECT_EQ(c.y, 98);
    EXPECT_EQ(c.hauteur, 46);
    EXPECT_TRUE(bulle->get_visible());
    // Already visible but fully transparent: the fade has yet to advance.
    EXPECT_EQ(bulle->get_opacity(), 0);
    horloge.avancer(250ms);
    EXPECT_EQ(bulle->get_opacity(), 1);
    // Layout comes from the real main loop, which the fake clock does not drive.
    ASSERT_TRUE(attendre([&] { return bulle->get_width() > 0; }));
    double x = 0, y = 0;
    ASSERT_TRUE(bulle->translate_coordinates(*racine, 0, 0, x, y));
    // The measured width may leave a fraction in `c.x`, while the widget sits on the whole number
    // below: 583.4 would give 583.
    EXPECT_EQ(x, std::floor(c.x));
    EXPECT_EQ(y, 98);

    const Rectangle bouton = bulle->zoneAction();
    // The button is in the bubble's own coordinates, as `pression` expects, and not in the
    // window's.
    EXPECT_EQ(bouton.maxX(), bulle->get_width() - 12);
    bulle->pression(bouton.milieuX(), bouton.milieuY());
    EXPECT_EQ(appels, 1);
    horloge.avancer(300ms);
    EXPECT_FALSE(bulle->get_visible());

    bulle->placer({0, 0, 700, 400});  // the window shrank
    // The frame follows the new area even while the bubble is hidden, with its width kept: 300
    // wide, it would start at 384.
    EXPECT_EQ(bulle->cadre().x, 700 - 16 - c.largeur);
}

}  // namespace
}  // namespace sorvenia
