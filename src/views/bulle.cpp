/*
 * Shows one notice at a time on a widget that keeps its own frame. `montrer` measures the texts,
 * settles the frame and announces it, then hands the notice to `etat_`; each `change` signal from
 * there runs `suivreEtat`, which copies visibility and opacity to the widget and redraws. Presses
 * and painting both work from `etat_` and `largeurAction_`, so the button answers where it is
 * drawn.
 */
#include "views/bulle.hpp"

#include <cmath>

#include "views/dessin_bulle.hpp"
#include "views/logique/geometrie_bulle.hpp"
#include "views/peinture.hpp"

namespace sorvenia {

Bulle::Bulle(Horloge& horloge) : etat_(horloge) {
    set_visible(false);
    set_content_height(static_cast<int>(bulle::hauteur));
    cadre_.hauteur = bulle::hauteur;
    set_draw_func(sigc::mem_fun(*this, &Bulle::dessiner));
    etat_.change.connect(sigc::mem_fun(*this, &Bulle::suivreEtat));

    clic_ = Gtk::GestureClick::create();
    clic_->set_button(GDK_BUTTON_PRIMARY);
    clic_->signal_pressed().connect([this](int, double x, double y) { pression(x, y); });
    add_controller(clic_);
}

void Bulle::montrer(const std::string& message, const std::string& titreAction, std::function<void()> action) {
    using peinture::Graisse;
    auto pango = get_pango_context();
    const auto famille = peinture::famille(pango);
    const double texte = peinture::largeur(pango, message, peinture::police(famille, 13, Graisse::normale));
    // Reset for every notice: without a title it goes back to none, so the width of an earlier
    // button cannot linger.
    largeurAction_ = titreAction.empty() ? std::nullopt
                                         : std::optional(peinture::largeur(
                                               pango, titreAction, peinture::police(famille, 13, Graisse::moyenne)));

    // A parent not laid out yet has no width: capped as without one until the next layout.
    const Gtk::Widget* parent = get_parent();
    const double largeurParent = parent ? parent->get_width() : 0;
    const double largeur = bulle::largeur(texte, largeurAction_,
                                          largeurParent > 0 ? std::optional(largeurParent) : std::nullopt);
    cadre_.largeur = largeur;
    cadre_.hauteur = bulle::hauteur;
    // Rounded up, as the widget's size is whole: a width of 200.3 asks for 201, where 200 would be
    // short of the measured text.
    set_content_width(static_cast<int>(std::ceil(largeur)));
    if (largeurParent > 0) cadre_ = bulle::cadre(largeur, {0, 0, largeurParent, static_cast<double>(parent->get_height())});
    deplacee.emit();

    etat_.montrer(message, titreAction, std::move(action));
}

void Bulle::placer(const Rectangle& parent) {
    const Rectangle nouveau = bulle::cadre(cadre_.largeur, parent);
    // Called on every layout, so an unchanged frame stays silent; a listener that asks for a new
    // layout in reply would otherwise keep the two going round.
    if (nouveau == cadre_) return;
    cadre_ = nouveau;
    deplacee.emit();
}

Rectangle Bulle::zoneAction() const {
    // The size it was given once laid out, else the size it asked for.
    const double largeur = get_width() > 0 ? get_width() : cadre_.largeur;
    const double hauteur = get_height() > 0 ? get_height() : cadre_.hauteur;
    // The measured width counts only while the state has an action; with none, `bulle::zoneAction`
    // is told that there is no button.
    return bulle::zoneAction(largeur, hauteur, etat_.avecAction() ? largeurAction_ : std::nullopt);
}

void Bulle::pression(double x, double y) { etat_.presser(zoneAction().contient(x, y)); }

void Bulle::suivreEtat() {
    set_visible(etat_.visible());
    set_opacity(etat_.opacite());
    queue_draw();
}

void Bulle::dessiner(const Cairo::RefPtr<Cairo::Context>& cr, int largeur, int hauteur) {
    SceneBulle scene;
    scene.largeur = largeur;
    scene.hauteur = hauteur;
    scene.texte = etat_.texte();
    scene.action = etat_.action();
    scene.largeurAction = largeurAction_;
    scene.pango = get_pango_context();
    scene.teintes = teintes;
    dessinerBulle(cr, scene);
}

}  // namespace sorvenia
