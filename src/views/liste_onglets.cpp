/*
 * Fills a popover with one list row per tab and keeps rows, texts and marks in three vectors that
 * share the tab's index. remplir rebuilds everything, while maj and majLigne rewrite rows in
 * place; all of them end in marquer, which records the active index. Showing the card schedules
 * montrerActif, which focuses that row and scrolls to it. Activating a row closes the card and
 * emits its index.
 */
#include "views/liste_onglets.hpp"

#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <gtk/gtk.h>

#include "views/panneau.hpp"

namespace sorvenia {

std::string texteLigneOnglet(const TuileOnglet& t) {
    if (!t.titre.empty()) return t.titre;
    if (!t.url.empty()) return t.url;
    return "Nouvel onglet";
}

ListeOnglets::ListeOnglets() {
    preparerPanneau(*this);
    titre_.add_css_class("sorvenia-panneau-titre");
    titre_.set_halign(Gtk::Align::START);
    titre_.set_margin_start(6);
    titre_.set_margin_bottom(6);
    // The list selects nothing itself: the active tab is shown by a CSS class and its selected
    // state announced by hand in marquer.
    liste_.set_selection_mode(Gtk::SelectionMode::NONE);
    liste_.set_activate_on_single_click(true);
    liste_.add_css_class("sorvenia-onglets");
    gtk_accessible_update_property(GTK_ACCESSIBLE(liste_.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, "Tous les onglets", -1);
    liste_.signal_row_activated().connect(sigc::mem_fun(*this, &ListeOnglets::choisir));
    defilement_.set_child(liste_);
    defilement_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    defilement_.set_propagate_natural_height(true);
    defilement_.set_max_content_height(520);
    contenu_.set_margin(10);
    contenu_.set_size_request(340, -1);
    contenu_.append(titre_);
    contenu_.append(defilement_);
    set_child(contenu_);
    signal_show().connect([this] {
        // Left to the idle loop because montrer needs the rows' bounds, which exist only once they
        // are laid out.
        Glib::signal_idle().connect_once(sigc::mem_fun(*this, &ListeOnglets::montrerActif));
    });
}

ListeOnglets::~ListeOnglets() {
    // GTK expects a popover to be detached from the widget it was set on before it is destroyed.
    if (get_parent()) unparent();
}

void ListeOnglets::remplir(const std::vector<TuileOnglet>& tuiles) {
    // The list owns the rows and the rows own their labels, so removal invalidates the pointers in
    // all three vectors; they are cleared together.
    for (auto* l : lignes_) liste_.remove(*l);
    lignes_.clear();
    textes_.clear();
    marques_.clear();
    actif_ = 0;
    for (std::size_t i = 0; i < tuiles.size(); ++i) {
        const TuileOnglet& t = tuiles[i];
        auto* ligne = Gtk::make_managed<Gtk::ListBoxRow>();
        ligne->add_css_class("sorvenia-onglet");
        auto* boite = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        auto* marque = Gtk::make_managed<Gtk::Label>("●");
        marque->add_css_class("sorvenia-marque");
        auto* texte = Gtk::make_managed<Gtk::Label>(texteLigneOnglet(t));
        texte->set_halign(Gtk::Align::START);
        texte->set_hexpand(true);
        texte->set_ellipsize(Pango::EllipsizeMode::END);
        texte->set_max_width_chars(44);
        texte->add_css_class("sorvenia-nom");
        if (t.decharge) texte->add_css_class("sorvenia-detail");
        boite->append(*marque);
        boite->append(*texte);
        ligne->set_child(*boite);
        liste_.append(*ligne);
        lignes_.push_back(ligne);
        textes_.push_back(texte);
        marques_.push_back(marque);
        // Comes after the three push_back calls, since marquer indexes the vectors at i.
        marquer(i, t.actif);
    }
}

void ListeOnglets::maj(const std::vector<TuileOnglet>& tuiles) {
    // Only the count is compared: two tabs that swap places keep their rows and exchange texts and
    // marks.
    if (tuiles.size() != lignes_.size()) return remplir(tuiles);
    for (std::size_t i = 0; i < tuiles.size(); ++i) majLigne(i, tuiles[i]);
}

void ListeOnglets::majLigne(std::size_t i, const TuileOnglet& t) {
    if (i >= lignes_.size()) return;
    textes_[i]->set_text(texteLigneOnglet(t));
    if (t.decharge) textes_[i]->add_css_class("sorvenia-detail");
    else textes_[i]->remove_css_class("sorvenia-detail");
    marquer(i, t.actif);
}

void ListeOnglets::marquer(std::size_t i, bool actif) {
    // The others keep the mark's room, so that the titles line up.
    marques_[i]->set_opacity(actif ? 1 : 0);
    if (actif) {
        lignes_[i]->add_css_class("actif");
        // Only marking moves the index; unmarking leaves it. When the active tab goes from 3 to 1,
        // row 1 sets it and row 3, handled later, does not undo that.
        actif_ = i;
    } else {
        lignes_[i]->remove_css_class("actif");
    }
    gtk_accessible_update_state(GTK_ACCESSIBLE(lignes_[i]->gobj()), GTK_ACCESSIBLE_STATE_SELECTED, actif ? TRUE : FALSE,
                                -1);
}

void ListeOnglets::montrerActif() {
    auto* l = ligne(actif_);
    // The card may have been closed or emptied between being shown and this idle call.
    if (!l || !get_visible()) return;
    l->grab_focus();
    montrer(actif_);
}

void ListeOnglets::montrer(std::size_t i) {
    auto* l = ligne(i);
    auto ajustement = defilement_.get_vadjustment();
    graphene_rect_t r;
    if (!l || !ajustement || !gtk_widget_compute_bounds(GTK_WIDGET(l->gobj()), GTK_WIDGET(liste_.gobj()), &r)) return;
    const double haut = r.origin.y, bas = r.origin.y + r.size.height;
    const double debut = ajustement->get_value(), taille = ajustement->get_page_size();
    // Scrolls by the least that shows the row: with the view at 0 and 520 high, a row from 540 to
    // 576 moves it to 56, and a row already whole moves nothing.
    if (haut < debut) ajustement->set_value(haut);
    else if (bas > debut + taille) ajustement->set_value(bas - taille);
}

std::string ListeOnglets::texte(std::size_t i) const { return i < textes_.size() ? textes_[i]->get_text() : ""; }

bool ListeOnglets::marquee(std::size_t i) const { return i < lignes_.size() && lignes_[i]->has_css_class("actif"); }

void ListeOnglets::choisir(Gtk::ListBoxRow* ligne) {
    if (!ligne) return;
    // Rows are appended in tab order, so a row's index is its tab's; it is negative for a row no
    // longer in a list.
    const int i = ligne->get_index();
    if (i < 0) return;
    popdown();
    choisi.emit(static_cast<std::size_t>(i));
}

}  // namespace sorvenia
