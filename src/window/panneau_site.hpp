#pragma once
// The site panel under the address field: how the page shown was reached, its certificate,
// the choices remembered for its site (each can be turned over), its zoom, and a button that
// removes what the site keeps. Filled anew each time it opens, for the active tab.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/popover.h>

#include "interfaces/vivant.hpp"
#include "window/logique/infos_site.hpp"

namespace sorvenia {

class PermissionsSites;

class PanneauSite {
public:
    struct Actions {
        std::function<void()> zoomReel;                                // back to 100 %
        std::function<void(const std::string& hote)> effacer;          // the site's data
        std::function<void()> ferme;                                   // closed, however
    };
    // Points at the left end of `champ`, which must outlive it.
    PanneauSite(Gtk::Widget& champ, PermissionsSites* permissions, Actions actions);
    ~PanneauSite();
    PanneauSite(const PanneauSite&) = delete;
    PanneauSite& operator=(const PanneauSite&) = delete;

    // Pointing at `repere` in the field's coordinates (the page's mark), or at its left end.
    void ouvrir(const InfosSite& infos, std::optional<Gdk::Rectangle> repere = std::nullopt);
    void fermer() { popover_.popdown(); }
    bool ouvert() const { return popover_.get_visible(); }
    const InfosSite& infos() const { return infos_; }

    // What tests do, as a click would: turns the remembered choice of `genre` over; removes
    // the site's data.
    void basculer(GenrePermission genre);
    void effacer();

private:
    void remplir();

    Gtk::Popover popover_;
    Gtk::Box contenu_{Gtk::Orientation::VERTICAL, 8};
    PermissionsSites* permissions_;
    Actions actions_;
    InfosSite infos_;
    Vivant vivant_;
};

}  // namespace sorvenia
