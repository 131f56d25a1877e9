#pragma once
// The downloads panel: a popover under the toolbar's downloads button listing the
// application's downloads, newest first, each with its file's icon, name, progress or
// outcome and the actions it allows. It draws the list's entries as they change; a running
// download's row is updated in place.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>

#include "window/logique/liste_telechargements.hpp"

namespace sorvenia {

class PanneauTelechargements : public Gtk::Popover {
public:
    // `relancer` downloads an address again (a retry), from the window's shown tab.
    PanneauTelechargements(ListeTelechargements& liste, std::function<void(const std::string&)> relancer);
    ~PanneauTelechargements() override;

    // The whole list, or one entry (0: the whole list).
    void actualiser(std::uint64_t id = 0);

    // What tests look at: the rows in order, a row's texts and its action buttons by title.
    std::vector<std::uint64_t> ids() const;
    std::string nom(std::uint64_t id) const;
    std::string detail(std::uint64_t id) const;
    std::optional<double> barre(std::uint64_t id) const;
    Gtk::Button* action(std::uint64_t id, const std::string& titre) const;
    Gtk::Button& effacer() { return effacer_; }

private:
    struct Ligne {
        Gtk::Box* boite = nullptr;
        Gtk::Label* nom = nullptr;
        Gtk::Label* detail = nullptr;
        Gtk::ProgressBar* barre = nullptr;
        Gtk::Box* actions = nullptr;
        LigneTelechargement etat;
    };
    void reconstruire();
    Ligne& creerLigne(const EntreeTelechargement& e);
    void remplir(Ligne& ligne, const EntreeTelechargement& e);
    void agir(std::uint64_t id, const std::string& titre);
    void vider();

    ListeTelechargements& liste_;
    std::function<void(const std::string&)> relancer_;
    Gtk::Box contenu_{Gtk::Orientation::VERTICAL};
    Gtk::Box entete_{Gtk::Orientation::HORIZONTAL};
    Gtk::Label titre_{"Téléchargements"};
    Gtk::Button effacer_{"Effacer la liste"};
    Gtk::ScrolledWindow defilement_;
    Gtk::Box lignesBoite_{Gtk::Orientation::VERTICAL};
    Gtk::Label vide_{"Aucun téléchargement."};
    std::map<std::uint64_t, Ligne> lignes_;
    std::vector<std::uint64_t> ordre_;
};

}  // namespace sorvenia
