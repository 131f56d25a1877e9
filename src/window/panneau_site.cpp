/*
 * Shows what is known of a site in a popover hung on the address field. ouvrir keeps its own copy
 * of the InfosSite, and remplir builds the whole content from that copy. Turning a permission over
 * or resetting the zoom changes the copy and redraws from it, without asking the page again. Work
 * outside the panel goes through the Actions callbacks and PermissionsSites, either of which may
 * be absent.
 */
#include "window/panneau_site.hpp"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/switch.h>

#include "settings/permissions_sites.hpp"

namespace sorvenia {

namespace {
// The label is managed: the container it is appended to owns it, so each caller must append it.
Gtk::Label* etiquette(const std::string& texte, const char* classe = nullptr) {
    auto* l = Gtk::make_managed<Gtk::Label>(texte);
    l->set_xalign(0);
    l->set_wrap(true);
    l->set_max_width_chars(44);
    if (classe) l->add_css_class(classe);
    return l;
}
}  // namespace

PanneauSite::PanneauSite(Gtk::Widget& champ, PermissionsSites* permissions, Actions actions)
    : permissions_(permissions), actions_(std::move(actions)) {
    // Attached by hand rather than through a container, so the destructor has to detach it while
    // the field still exists.
    popover_.set_parent(champ);
    popover_.set_position(Gtk::PositionType::BOTTOM);
    popover_.set_has_arrow(true);
    popover_.add_css_class("sorvenia-panneau-site");
    contenu_.set_margin(12);
    contenu_.set_size_request(340, -1);
    popover_.set_child(contenu_);
    popover_.signal_closed().connect(vivant_.garder([this] {
        if (actions_.ferme) actions_.ferme();
    }));
}

PanneauSite::~PanneauSite() { popover_.unparent(); }

void PanneauSite::ouvrir(const InfosSite& infos, std::optional<Gdk::Rectangle> repere) {
    infos_ = infos;
    remplir();
    // Without a mark, the arrow aims at the middle of a strip 24 pixels wide starting at x = 4, as
    // tall as the field.
    popover_.set_pointing_to(repere.value_or(Gdk::Rectangle(4, 0, 24, popover_.get_parent()->get_height())));
    popover_.popup();
}

void PanneauSite::remplir() {
    while (auto* enfant = contenu_.get_first_child()) contenu_.remove(*enfant);
    contenu_.append(*etiquette(infos_.titre, "sorvenia-panneau-titre"));
    contenu_.append(*etiquette(infos_.connexion, infos_.sure ? "sorvenia-panneau-sur" : "sorvenia-panneau-non-sur"));
    contenu_.append(*etiquette(infos_.detail, "sorvenia-panneau-detail"));
    for (const auto& [libelle, valeur] : infos_.certificat) {
        contenu_.append(*etiquette(libelle + " : " + valeur, "sorvenia-panneau-detail"));
    }
    if (!infos_.permissions.empty()) {
        contenu_.append(*Gtk::make_managed<Gtk::Separator>());
        contenu_.append(*etiquette("Autorisations", "sorvenia-panneau-section"));
        for (const auto& p : infos_.permissions) {
            auto* ligne = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
            auto* nom = etiquette(p.libelle + (p.autorise ? " · autorisé" : " · bloqué"));
            nom->set_hexpand(true);
            ligne->append(*nom);
            auto* interrupteur = Gtk::make_managed<Gtk::Switch>();
            interrupteur->set_active(p.autorise);
            interrupteur->set_valign(Gtk::Align::CENTER);
            interrupteur->set_tooltip_text(p.autorise ? "Bloquer" : "Autoriser");
            // Connected after set_active, so giving the switch its first state does not turn the
            // choice over. The kind is captured by value because the entry belongs to infos_,
            // which the next ouvrir replaces.
            interrupteur->property_active().signal_changed().connect(
                vivant_.garder([this, genre = p.genre] { basculer(genre); }));
            ligne->append(*interrupteur);
            contenu_.append(*ligne);
        }
    }
    if (infos_.zoom && actions_.zoomReel) {
        auto* ligne = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
        auto* zoom = etiquette("Zoom : " + *infos_.zoom);
        zoom->set_hexpand(true);
        ligne->append(*zoom);
        auto* reel = Gtk::make_managed<Gtk::Button>("Taille réelle");
        reel->signal_clicked().connect(vivant_.garder([this] {
            actions_.zoomReel();
            infos_.zoom.reset();
            remplir();
        }));
        ligne->append(*reel);
        contenu_.append(*Gtk::make_managed<Gtk::Separator>());
        contenu_.append(*ligne);
    }
    // A page without a host has no site to clear, so it gets no button.
    if (!infos_.hote.empty() && actions_.effacer) {
        auto* bouton = Gtk::make_managed<Gtk::Button>("Effacer les cookies et données de ce site");
        bouton->signal_clicked().connect(vivant_.garder([this] { effacer(); }));
        contenu_.append(*Gtk::make_managed<Gtk::Separator>());
        contenu_.append(*bouton);
    }
}

void PanneauSite::basculer(GenrePermission genre) {
    if (!permissions_) return;
    for (auto& p : infos_.permissions) {
        if (p.genre != genre) continue;
        // Turned over from the copy, not read from the switch, so a direct call works without any
        // widget.
        p.autorise = !p.autorise;
        permissions_->retenir(infos_.origine, genre, p.autorise);
    }
    // Redrawn on the next turn: the switch that was pressed is still in its handler.
    Glib::signal_idle().connect_once(vivant_.garder([this] {
        // The panel may have closed meanwhile; the next ouvrir fills it anyway.
        if (ouvert()) remplir();
    }));
}

void PanneauSite::effacer() {
    popover_.popdown();
    // The button exists only when this callback is set, but a direct call can come without it.
    if (actions_.effacer) actions_.effacer(infos_.hote);
}

}  // namespace sorvenia
