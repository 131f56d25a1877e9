// Pages may turn light; the browser's own widgets (menus, dialogs, the file chooser) stay dark.

#include <chrono>

#include <gtest/gtest.h>

#include <gtkmm/init.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "support/attente.hpp"
#include "window/interface_sombre.hpp"

namespace sorvenia {
namespace {

// Text drawn light means a dark theme. Styles are brought up to date in the layout phase of a
// frame, which follows the phase where tick callbacks run: a few ticks after the change, a
// whole frame has passed with it.
double clarteDuTexte(Gtk::Widget& w) {
    int images = 0;
    const guint rappel = gtk_widget_add_tick_callback(
        w.gobj(),
        [](GtkWidget*, GdkFrameClock*, gpointer n) -> gboolean {
            ++*static_cast<int*>(n);
            return G_SOURCE_CONTINUE;
        },
        &images, nullptr);
    test::attendre([&] { return images >= 3; });
    gtk_widget_remove_tick_callback(w.gobj(), rappel);
    EXPECT_GE(images, 3) << "no frame drawn";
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
