#pragma once
// The window's own close, minimise and maximise buttons, at the tab strip's left end. The
// toolkit's set needs about 120 pixels in its default theme and shows its maximise button
// only under a window manager; these fit the 80 points the strip leaves free, and are the
// same with or without one. The window places them (its layout gives their frames).

#include <gtkmm/button.h>

namespace sorvenia {

class BoutonsFenetre : public sigc::trackable {
public:
    BoutonsFenetre();

    Gtk::Button& fermer() { return fermer_; }
    Gtk::Button& reduire() { return reduire_; }
    Gtk::Button& agrandir() { return agrandir_; }

private:
    // The window the buttons sit in, once they are in one.
    Gtk::Window* fenetre();
    void fermerFenetre();
    void reduireFenetre();
    void basculerAgrandie();

    Gtk::Button fermer_, reduire_, agrandir_;
};

}  // namespace sorvenia
