#pragma once
// The address field: one line in the middle of the toolbar, on a rounded frame it draws
// itself, whose border takes the accent while the user edits. A focus moving into it, a click
// included, selects the whole text; the window losing and regaining its activity is no such
// move and leaves text, caret and selection alone. What the text does belongs to the window.

#include <optional>
#include <string>
#include <utility>

#include <gtkmm/entry.h>

#include "interfaces/gobjet.hpp"
#include "interfaces/vue_web.hpp"
#include "settings/da.hpp"
#include "views/logique/rectangle.hpp"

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
    // Another application took the primary selection and GTK let go of the field's selection
    // with it, the caret left at the selection's start.
    sigc::signal<void()> selectionPrimairePerdue;

    // The page's zoom at the right end ("125 %"), none to hide it. A click on it emits
    // `zoomRemis` and leaves the text and the keyboard alone.
    void montrerZoom(std::optional<std::string> texte);
    const std::optional<std::string>& zoom() const { return zoom_; }
    Rectangle cadreZoom() const;  // empty while hidden
    sigc::signal<void()> zoomRemis;

    // The page's mark at the left end: a padlock, "Non sécurisé", or nothing; a red dot before
    // it while the page uses the camera, the microphone or the screen.
    void montrerSecurite(Securite securite, bool capture = false);
    Securite securite() const { return securite_; }
    bool capture() const { return capture_; }
    Rectangle cadreSecurite() const;  // empty while nothing shows
    // A click on that mark, as on the zoom badge: the site panel's.
    sigc::signal<void()> securiteTouchee;

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void root_vfunc() override;
    void unroot_vfunc() override;

private:
    void focusDeplace();
    void noterSelection();
    void primaireChangee();
    bool selectionDifferee();
    void ecouterBadge();
    double largeurTexteZoom() const;
    double largeurTexteSecurite() const;
    void dessinerSecurite(const Cairo::RefPtr<Cairo::Context>& cr, Rectangle r);

    bool edition_ = false;
    sigc::connection focusFenetre_;
    sigc::connection primaire_;
    // The field's selection while the primary selection is the application's: start, end.
    std::optional<std::pair<int, int>> selectionPrimaire_;
    sigc::connection selection_;
    std::string composition_;
    ConnexionG preedition_;
    std::optional<std::string> zoom_;
    bool mainSurBadge_ = false;  // the pointer shows a hand over a badge
    Securite securite_ = Securite::aucune;
    bool capture_ = false;
    std::optional<double> retraitTexte_;  // where the text starts without the mark's margin
};

}  // namespace sorvenia
