#pragma once
// The address field: one line in the middle of the toolbar, on a rounded frame it draws
// itself, whose border takes the accent while the user edits. Every focus, a click included,
// selects the whole text. What the text does belongs to the window.

#include <gtkmm/entry.h>
#include <gtkmm/eventcontrollerfocus.h>

namespace sorvenia {

class Champ : public Gtk::Entry {
public:
    Champ();

    // The keyboard is in the field.
    bool enEdition() const;

    // The field took the keyboard; the field lost it.
    sigc::signal<void()> focusPris;
    sigc::signal<void()> focusPerdu;

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void entree();
    bool selectionDifferee();

    Glib::RefPtr<Gtk::EventControllerFocus> focus_;
    sigc::connection selection_;
};

}  // namespace sorvenia
