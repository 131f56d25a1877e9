#pragma once
// Include after every other header.
// Real key presses and clicks for display tests, through the X server's test extension, so
// that they travel the whole way a user's would (shortcut controllers, gestures, focus).
// Both X libraries are opened at run time: the tests link nothing more than the browser.

#include <dlfcn.h>

#include <glib.h>
#include <gtkmm/native.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include "support/attente.hpp"
// X headers last: their macros (None, Bool, Status…) would break the C++ headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sorvenia::test {

class EntreesX11 {
public:
    EntreesX11() {
        // Never unloaded: the test extension keeps a record of each display in its own data,
        // which unloading would strand, and the next load would make again.
        x11_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!x11_ || !xtst_) throw std::runtime_error("libX11 or libXtst missing");
        charger(x11_, "XKeysymToKeycode", keycode_);
        charger(x11_, "XFlush", flush_);
        charger(x11_, "XSync", sync_);
        charger(x11_, "XPending", enAttente_);
        charger(x11_, "XTranslateCoordinates", traduire_);
        charger(x11_, "XSetInputFocus", focus_);
        charger(x11_, "XRaiseWindow", lever_);
        charger(x11_, "XOpenDisplay", ouvrir_);
        charger(x11_, "XCloseDisplay", fermer_);
        charger(x11_, "XCreateSimpleWindow", creerFenetre_);
        charger(x11_, "XSetSelectionOwner", proprietaire_);
        charger(x11_, "XSendEvent", envoyer_);
        charger(xtst_, "XTestFakeKeyEvent", touche_);
        charger(xtst_, "XTestFakeButtonEvent", bouton_);
        charger(xtst_, "XTestFakeMotionEvent", mouvement_);
        auto* affichage = gdk_display_get_default();
        if (!affichage || !GDK_IS_X11_DISPLAY(affichage)) throw std::runtime_error("not on X11");
        dpy_ = gdk_x11_display_get_xdisplay(affichage);
    }
    ~EntreesX11() {
        if (autre_) fermer_(autre_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }

    // Gives the keyboard to a window and puts the pointer over it.
    // Windows shown just before may still be taking the focus as they appear: let them
    // settle first, then check that the focus stays.
    void focaliser(Gtk::Window& fenetre) {
        if (!attendre([&] { return fenetre.get_mapped(); })) throw std::runtime_error("window never mapped");
        laisserTourner(std::chrono::milliseconds{100});
        const Window xid = xid_(fenetre);
        lever_(dpy_, xid);
        focus_(dpy_, xid, /*RevertToParent*/ 2, CurrentTime);
        sync_(dpy_, False);
        if (!attendre([&] { return fenetre.is_active(); })) throw std::runtime_error("window never took the focus");
        laisserTourner(std::chrono::milliseconds{50});
    }

    // Presses the keys in order and releases them in reverse ("ctrl+shift+]").
    void taper(const std::vector<KeySym>& touches) {
        for (KeySym k : touches) touche_(dpy_, keycode_(dpy_, k), True, CurrentTime);
        for (auto it = touches.rbegin(); it != touches.rend(); ++it) {
            touche_(dpy_, keycode_(dpy_, *it), False, CurrentTime);
        }
        livrer();
    }

    // A click with `bouton` at (x, y) in `widget`'s coordinates.
    void cliquer(Gtk::Widget& widget, double x, double y, unsigned bouton = 1) {
        int rx = 0, ry = 0;
        ecran(widget, x, y, rx, ry);
        mouvement_(dpy_, -1, rx, ry, CurrentTime);
        flush_(dpy_);
        laisserTourner(std::chrono::milliseconds{30});
        bouton_(dpy_, bouton, True, CurrentTime);
        bouton_(dpy_, bouton, False, CurrentTime);
        livrer();
        laisserTourner(std::chrono::milliseconds{80});
    }

    // A click with `bouton` while `touches` are held ("ctrl", "shift").
    void cliquerAvec(const std::vector<KeySym>& touches, Gtk::Widget& widget, double x, double y,
                     unsigned bouton = 1) {
        for (KeySym k : touches) touche_(dpy_, keycode_(dpy_, k), True, CurrentTime);
        livrer();
        cliquer(widget, x, y, bouton);
        for (auto it = touches.rbegin(); it != touches.rend(); ++it) {
            touche_(dpy_, keycode_(dpy_, *it), False, CurrentTime);
        }
        livrer();
    }

    // Each chord in turn, sent at once without waiting for any to be handled: a user typing
    // faster than the browser answers.
    void taperDUnTrait(const std::vector<std::vector<KeySym>>& accords) {
        for (const auto& touches : accords) {
            for (KeySym k : touches) touche_(dpy_, keycode_(dpy_, k), True, CurrentTime);
            for (auto it = touches.rbegin(); it != touches.rend(); ++it) {
                touche_(dpy_, keycode_(dpy_, *it), False, CurrentTime);
            }
        }
        livrer();
    }

    // Turns the wheel `crans` notches at (x, y) in `widget`'s coordinates, up when negative,
    // with `tenues` held down meanwhile ("ctrl").
    void tourner(Gtk::Widget& widget, double x, double y, int crans, const std::vector<KeySym>& tenues = {}) {
        survoler(widget, x, y);
        for (KeySym k : tenues) touche_(dpy_, keycode_(dpy_, k), True, CurrentTime);
        const unsigned bouton = crans < 0 ? 4 : 5;
        for (int i = 0; i < std::abs(crans); ++i) {
            bouton_(dpy_, bouton, True, CurrentTime);
            bouton_(dpy_, bouton, False, CurrentTime);
        }
        for (auto it = tenues.rbegin(); it != tenues.rend(); ++it) {
            touche_(dpy_, keycode_(dpy_, *it), False, CurrentTime);
        }
        livrer();
    }

    // Another X client takes the primary selection, as a selection made in another
    // application does, and keeps it until this object goes.
    void prendreLaSelectionPrimaire() {
        if (!autre_) {
            autre_ = ouvrir_(nullptr);
            if (!autre_) throw std::runtime_error("no second X connection");
            fenetreAutre_ = creerFenetre_(autre_, DefaultRootWindow(autre_), 0, 0, 1, 1, 0, 0, 0);
        }
        proprietaire_(autre_, XA_PRIMARY, fenetreAutre_, CurrentTime);
        sync_(autre_, False);
        livrer();
    }

    // What the X server sends this application when the primary selection leaves it, as it
    // does, maybe late, after the application let go of it itself; the server still names the
    // application the owner.
    void annoncerLaPerteDeLaSelectionPrimaire() {
        auto* affichage = gdk_display_get_default();
        XEvent e{};
        e.xselectionclear.type = SelectionClear;
        e.xselectionclear.display = dpy_;
        e.xselectionclear.window = gdk_x11_surface_get_xid(gdk_x11_display_get_default_group(affichage));
        e.xselectionclear.selection = XA_PRIMARY;
        e.xselectionclear.time = 0xffffffff;  // not older than the application's claim
        envoyer_(dpy_, e.xselectionclear.window, False, NoEventMask, &e);
        livrer();
    }

    // Presses `bouton` at (x, y) and holds it down, until `relacher`.
    void presser(Gtk::Widget& widget, double x, double y, unsigned bouton = 1) {
        survoler(widget, x, y);
        bouton_(dpy_, bouton, True, CurrentTime);
        livrer();
    }
    void relacher(unsigned bouton = 1) {
        bouton_(dpy_, bouton, False, CurrentTime);
        livrer();
    }

    void survoler(Gtk::Widget& widget, double x, double y) {
        int rx = 0, ry = 0;
        ecran(widget, x, y, rx, ry);
        mouvement_(dpy_, -1, rx, ry, CurrentTime);
        flush_(dpy_);
        laisserTourner();
    }

private:
    // Returns once GTK has handled the events the server made from what was sent: after the
    // round trip they all wait in our connection's queue, which the main loop then empties.
    // Waiting a fixed time instead loses keys on a loaded machine.
    void livrer() {
        sync_(dpy_, False);
        attendre([&] { return enAttente_(dpy_) == 0; });
        for (int i = 0; i < 200 && g_main_context_iteration(nullptr, FALSE); ++i) {
        }
        laisserTourner();
    }

    template <typename F>
    void charger(void* lib, const char* nom, F& f) {
        f = reinterpret_cast<F>(dlsym(lib, nom));
        if (!f) throw std::runtime_error(std::string("missing ") + nom);
    }

    static Window xid_(Gtk::Window& fenetre) {
        auto* surface = gtk_native_get_surface(GTK_NATIVE(fenetre.gobj()));
        return gdk_x11_surface_get_xid(surface);
    }

    // Widget coordinates to the screen's.
    void ecran(Gtk::Widget& widget, double x, double y, int& rx, int& ry) {
        auto* natif = gtk_widget_get_native(widget.gobj());
        double wx = 0, wy = 0;
        gtk_widget_translate_coordinates(widget.gobj(), GTK_WIDGET(natif), x, y, &wx, &wy);
        double sx = 0, sy = 0;
        gtk_native_get_surface_transform(natif, &sx, &sy);
        const Window xid = gdk_x11_surface_get_xid(gtk_native_get_surface(natif));
        Window enfant = 0;
        int ox = 0, oy = 0;
        traduire_(dpy_, xid, DefaultRootWindow(dpy_), 0, 0, &ox, &oy, &enfant);
        rx = ox + static_cast<int>(sx + wx);
        ry = oy + static_cast<int>(sy + wy);
    }

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    Display* dpy_ = nullptr;
    Display* autre_ = nullptr;  // the other application's connection
    Window fenetreAutre_ = 0;
    KeyCode (*keycode_)(Display*, KeySym) = nullptr;
    int (*flush_)(Display*) = nullptr;
    int (*sync_)(Display*, Bool) = nullptr;
    int (*enAttente_)(Display*) = nullptr;
    Bool (*traduire_)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
    int (*focus_)(Display*, Window, int, Time) = nullptr;
    int (*lever_)(Display*, Window) = nullptr;
    int (*touche_)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*bouton_)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*mouvement_)(Display*, int, int, int, unsigned long) = nullptr;
    Display* (*ouvrir_)(const char*) = nullptr;
    int (*fermer_)(Display*) = nullptr;
    Window (*creerFenetre_)(Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long,
                            unsigned long) = nullptr;
    int (*proprietaire_)(Display*, Atom, Window, Time) = nullptr;
    Status (*envoyer_)(Display*, Window, Bool, long, XEvent*) = nullptr;
};

}  // namespace sorvenia::test
