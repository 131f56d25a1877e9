#pragma once
// The address field: one line in the middle of the toolbar, on a rounded frame it draws
// itself, whose border takes the accent while the user edits. A focus moving into it, a click
// included, selects the whole text; the window losing and regaining its activity is no such
// move and leaves text, caret and selection alone. What the text does belongs to the window.

#include <string>

#include <gtkmm/entry.h>

#include "interfaces/gobjet.hpp"
#include "settings/da.hpp"

namespace sorvenia {

class Champ : public Gtk::Entry {
public:
    // The accent colours it draws with; the owner sets them and redraws.
    Teintes teintes;
    Champ();
    ~Champ() override;

    // The field holds its window's keyboard focus, the window active or not.
    bool enEdition() const;
    // What the input method is composing and has not yet put in the text; empty otherwise.
    // Keys belong to the input method while it is not.
    const std::string& composition() const { return composition_; }

    // The focus moved into the field; it moved elsewhere in the window.
    sigc::signal<void()> focusPris;
    sigc::signal<void()> focusPerdu;

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void root_vfunc() override;
    void unroot_vfunc() override;

private:
    void focusDeplace();
    bool selectionDifferee();

    bool edition_ = false;
    sigc::connection focusFenetre_;
    sigc::connection selection_;
    std::string composition_;
    ConnexionG preedition_;
};

}  // namespace sorvenia
