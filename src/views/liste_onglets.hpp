#pragma once
// "Tous les onglets": a card under the tab strip's list button naming every tab of the
// window by its title, the active one marked; a click or Return on a row shows that tab.

#include <cstddef>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>

#include "views/logique/tuile_onglet.hpp"

namespace sorvenia {

class ListeOnglets : public Gtk::Popover {
public:
    ListeOnglets();
    ~ListeOnglets() override;

    // One row per tab, in the strip's order; the active one takes the keyboard once shown.
    void remplir(const std::vector<TuileOnglet>& tuiles);
    // The tabs again, while it is open: rows are remade only when tabs came or went, so that
    // the one under the pointer or the keyboard stays.
    void maj(const std::vector<TuileOnglet>& tuiles);
    // The tab at `i` changed (its title, or whether it is the active one).
    void majLigne(std::size_t i, const TuileOnglet& tuile);
    sigc::signal<void(std::size_t)> choisi;  // the row of that tab was pressed or chosen

    // Scrolls the card so that the row of tab `i` shows whole (once the rows are laid out).
    void montrer(std::size_t i);

    // What tests look at.
    std::size_t lignes() const { return lignes_.size(); }
    std::string texte(std::size_t i) const;
    bool marquee(std::size_t i) const;
    Gtk::ListBoxRow* ligne(std::size_t i) const { return i < lignes_.size() ? lignes_[i] : nullptr; }

private:
    void choisir(Gtk::ListBoxRow* ligne);
    void marquer(std::size_t i, bool actif);
    // Shown: the keyboard on the active tab's row, scrolled into view.
    void montrerActif();

    Gtk::Box contenu_{Gtk::Orientation::VERTICAL};
    Gtk::Label titre_{"Tous les onglets"};
    Gtk::ScrolledWindow defilement_;
    Gtk::ListBox liste_;
    std::vector<Gtk::ListBoxRow*> lignes_;  // owned by the list
    std::vector<Gtk::Label*> textes_;
    std::vector<Gtk::Label*> marques_;
    std::size_t actif_ = 0;
};

// What a row says for a tab: its title, else its address, else "Nouvel onglet".
std::string texteLigneOnglet(const TuileOnglet& tuile);

}  // namespace sorvenia
