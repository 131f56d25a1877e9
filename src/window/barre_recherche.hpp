#pragma once
// The find bar: a strip under the toolbar with the text field, the count ("3 sur 12"), the
// previous and next buttons and a close button. Each tab keeps its own text and whether the
// bar is open over it (`RecherchesOnglets`); the window says which tab is shown. The search
// runs as the user types, on the shown tab's view.

#include <functional>
#include <map>
#include <vector>

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "interfaces/vivant.hpp"
#include "interfaces/vue_web.hpp"
#include "views/champ.hpp"
#include "window/logique/recherche.hpp"
#include "window/plan.hpp"

namespace sorvenia {

class BarreRecherche : public Plan {
public:
    BarreRecherche();
    ~BarreRecherche() override;
    BarreRecherche(const BarreRecherche&) = delete;
    BarreRecherche& operator=(const BarreRecherche&) = delete;

    // The shown tab (its identity keys its state) and its view, none without one.
    struct Cible {
        const void* onglet = nullptr;
        VueWeb* vue = nullptr;
    };
    std::function<Cible()> cible;
    // The bar appeared or went: the window lays its page area out again.
    sigc::signal<void()> basculee;
    // The bar let the keyboard go: the window gives it to the page.
    sigc::signal<void()> rendreClavier;

    // Ctrl+F: opens the bar over the shown tab with its text, then the page's selection if
    // there is one, all selected, the field taking the keyboard.
    void ouvrir();
    // Return, Ctrl+G, F3 and their Shift forms; they open a closed bar first.
    void suivant();
    void precedent();
    // Escape: the bar goes from this tab, and the highlights from its page. The text stays.
    void fermer();

    // The window's notices: the shown tab or its view changed; tabs went.
    void suivre();
    void garderSeulement(const std::vector<const void*>& onglets);

    bool ouverte() const { return get_visible(); }
    bool aLeClavier() const { return champ_.enEdition(); }
    Champ& champ() { return champ_; }
    Gtk::Label& compte() { return compte_; }
    const RecherchesOnglets& etats() const { return etats_; }

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    RechercheOnglet* etat();
    void montrer(bool visible);
    // Sends the field's text to the view (or clears the page when empty).
    void lancer();
    void pas(bool enAvant);
    void majCompte();
    void disposer(int largeur, int hauteur);
    bool touche(unsigned touche, Gdk::ModifierType modificateurs);
    // Follows the shown view's new pages.
    void observer(VueWeb* vue);
    // Routes `vue`'s counts to the shown tab's state, from now on and while both live.
    void ecouterComptes(VueWeb& vue);

    Champ champ_;
    Gtk::Label compte_;
    Gtk::Button precedent_, suivant_, fermer_;
    RecherchesOnglets etats_;
    const void* onglet_ = nullptr;  // the tab the bar follows now
    VueWeb* vue_ = nullptr;         // and its view; only compared, reached through the target
    sigc::connection observation_;  // the shown view's new pages
    // Each searched tab's view and the connection to its counts, which reach that tab's
    // state even while it is hidden.
    struct Ecoute {
        const VueWeb* vue = nullptr;
        sigc::connection comptes;
        // A new page while its tab was behind: its count is another page's.
        sigc::connection pages;
        bool perimee = false;
    };
    std::map<const void*, Ecoute> ecoutes_;
    bool ecriture_ = false;  // the bar itself writes the field: no search from that change
    Vivant vivant_;
};

}  // namespace sorvenia
