#pragma once
// Include after every other header.
// A real window manager (openbox) on the test's X display, for the cases whose outcome
// depends on one: decorations, maximising, minimising. Started by the constructor and
// stopped by the destructor, so every other display test keeps running without one.

#include <dlfcn.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include <gdk/gdk.h>
#include <gio/gio.h>

#include "interfaces/gobjet.hpp"
#include "support/dossier_temp.hpp"
#include "app/entrees_x11.hpp"  // last: X macros, which would break the C++ headers above

namespace sorvenia::test {

class GestionnaireFenetres {
public:
    GestionnaireFenetres() {
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_) throw std::runtime_error("libX11 missing");
        atome_ = reinterpret_cast<decltype(atome_)>(dlsym(x11_, "XInternAtom"));
        proprietaire_ = reinterpret_cast<decltype(proprietaire_)>(dlsym(x11_, "XGetSelectionOwner"));
        if (!atome_ || !proprietaire_) throw std::runtime_error("libX11 incomplete");
        auto* affichage = gdk_display_get_default();
        if (!affichage || !GDK_IS_X11_DISPLAY(affichage)) throw std::runtime_error("not on X11");
        dpy_ = gdk_x11_display_get_xdisplay(affichage);
        // Whoever holds this selection manages the screen's windows.
        selection_ = atome_(dpy_, ("WM_S" + std::to_string(DefaultScreen(dpy_))).c_str(), False);
        if (actif()) return;  // one runs already (a desktop session): it will do

        // Its defaults, not the user's settings.
        const auto reglages = dossier_ / "rc.xml";
        DossierTemp::ecrire(reglages, "<?xml version=\"1.0\"?>\n"
                                      "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"/>\n");
        const std::string fichier = reglages.string();
        const char* const commande[] = {"openbox", "--sm-disable", "--config-file", fichier.c_str(), nullptr};
        GError* erreur = nullptr;
        processus_ = GObjet<GSubprocess>::adopter(
            g_subprocess_newv(commande, G_SUBPROCESS_FLAGS_STDOUT_SILENCE, &erreur));
        const ErreurG e(erreur);
        if (!processus_) {
            throw std::runtime_error(std::string("openbox cannot start (scripts/setup.sh installs it): ") +
                                     e->message);
        }
        if (!attendre([this] { return actif(); }, std::chrono::seconds{20})) {
            arreter();
            throw std::runtime_error("openbox did not take the display");
        }
    }

    ~GestionnaireFenetres() {
        arreter();
        dlclose(x11_);
    }

    GestionnaireFenetres(const GestionnaireFenetres&) = delete;
    GestionnaireFenetres& operator=(const GestionnaireFenetres&) = delete;

    bool actif() const { return proprietaire_(dpy_, selection_) != 0; }

private:
    // Stops ours and waits until the display has no manager again.
    void arreter() {
        if (!processus_) return;
        g_subprocess_send_signal(processus_.get(), SIGTERM);
        g_subprocess_wait(processus_.get(), nullptr, nullptr);
        processus_.vider();
        attendre([this] { return !actif(); }, std::chrono::seconds{20});
    }

    void* x11_ = nullptr;
    Display* dpy_ = nullptr;
    Atom (*atome_)(Display*, const char*, Bool) = nullptr;
    Window (*proprietaire_)(Display*, Atom) = nullptr;
    Atom selection_ = 0;
    DossierTemp dossier_;
    GObjet<GSubprocess> processus_;
};

}  // namespace sorvenia::test
