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
    sigc::signal<void(std::size_t)> choisi;  // the row of that tab was pressed or chosen

    // What tests look at.
    std::size_t lignes() const { return lignes_.size(); }
    std::string texte(std::size_t i) const;
    bool marquee(std::size_t i) const;
    Gtk::ListBoxRow* ligne(std::size_t i) const { return i < lignes_.size() ? lignes_[i] : nullptr; }

private:
    void choisir(Gtk::ListBoxRow* ligne);

    Gtk::Box contenu_{Gtk::Orientation::VERTICAL};
    Gtk::Label titre_{"Tous les onglets"};
    Gtk::ScrolledWindow defilement_;
    Gtk::ListBox liste_;
    std::vector<Gtk::ListBoxRow*> lignes_;  // owned by the list
    std::vector<Gtk::Label*> textes_;
    std::size_t actif_ = 0;
};

// What a row says for a tab: its title, else its address, else "Nouvel onglet".
std::string texteLigneOnglet(const TuileOnglet& tuile);

}  // namespace sorvenia
