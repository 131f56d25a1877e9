// Pages may turn light; the browser's own widgets (menus, dialogs, the file chooser) stay dark.

#include <gtest/gtest.h>

#include <gtkmm/init.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "window/interface_sombre.hpp"

namespace sorvenia {
namespace {

// Text drawn light means a dark theme. Styles are brought up to date on the frame clock.
double clarteDuTexte(Gtk::Widget& w) {
    for (int i = 0; i < 20; ++i) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        g_usleep(5000);
    }
    const auto c = w.get_style_context()->get_color();
    return 0.2126 * c.get_red() + 0.7152 * c.get_green() + 0.0722 * c.get_blue();
}

TEST(InterfaceSombre, ResteSombreQuandLesPagesPassentAuClair) {
    Gtk::init_gtkmm_internals();
    auto reglages = Gtk::Settings::get_default();
    Gtk::Window fenetre;
    Gtk::Label texte("Bonjour");
    fenetre.set_child(texte);
    fenetre.present();

    garderInterfaceSombre();  // as every window's style does (it may have run already)
    for (bool sombre : {false, true, false}) {
        // What the pages' setting drives; the widgets do not follow.
        reglages->property_gtk_application_prefer_dark_theme() = sombre;
        EXPECT_GT(clarteDuTexte(texte), 0.8) << sombre;
    }
}

}  // namespace
}  // namespace sorvenia
