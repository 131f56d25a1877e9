#include "window/interface_sombre.hpp"

#include <gdkmm/display.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/settings.h>
#include <gtkmm/stylecontext.h>

namespace sorvenia {

void garderInterfaceSombre() {
    static bool fait = false;
    auto affichage = Gdk::Display::get_default();
    auto reglages = Gtk::Settings::get_default();
    if (fait || !affichage || !reglages) return;
    fait = true;
    // Above the theme (which GTK 4 loads at the settings' priority), below the application's
    // own sheet.
    // Read only once light pages are asked for: parsing the theme's sheet costs a few ms.
    static Glib::RefPtr<Gtk::CssProvider> sombre;
    static bool pose = false;
    auto suivre = [affichage, reglages] {
        const bool clair = !reglages->property_gtk_application_prefer_dark_theme().get_value();
        if (clair == pose) return;
        pose = clair;
        if (clair) {
            if (!sombre) {
                sombre = Gtk::CssProvider::create();
                sombre->load_from_resource("/org/gtk/libgtk/theme/Default/Default-dark.css");
            }
            Gtk::StyleContext::add_provider_for_display(affichage, sombre, GTK_STYLE_PROVIDER_PRIORITY_SETTINGS + 1);
        } else {
            Gtk::StyleContext::remove_provider_for_display(affichage, sombre);
        }
    };
    suivre();
    // The settings object lives as long as the display, as this watch does.
    reglages->property_gtk_application_prefer_dark_theme().signal_changed().connect(suivre);
}

}  // namespace sorvenia
