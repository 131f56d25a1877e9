/*
 * Draws a list of suggestion rows and keeps one highlight, moved by the keys or the pointer. Both
 * go through choisir, which ignores an unchanged choice and otherwise updates the accessible
 * children, signals and redraws. montrer replaces the rows, clears the highlight and sets the
 * frame; accrocher only updates the frame. A press does not use the highlight: it finds its row
 * from its own height and hands that row's address to the owner.
 */
#include "views/suggestions.hpp"

#include <cmath>

#include "views/dessin_suggestions.hpp"
#include "views/logique/geometrie_suggestions.hpp"

namespace sorvenia {

Suggestions::Suggestions() {
    Figurant::preparer(*this, GTK_ACCESSIBLE_ROLE_LIST_BOX);
    gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, "Suggestions", -1);
    set_visible(false);
    set_focusable(false);  // a press leaves the keyboard in the field
    set_can_target(true);
    set_draw_func(sigc::mem_fun(*this, &Suggestions::dessiner));

    mouvement_ = Gtk::EventControllerMotion::create();
    // The signal carries no time, so it is read from the controller while the event is handled;
    // pointeur needs it to tell a move from a repeated report.
    mouvement_->signal_motion().connect(
        [this](double x, double y) { pointeur(x, y, mouvement_->get_current_event_time()); });
    add_controller(mouvement_);

    clic_ = Gtk::GestureClick::create();
    clic_->set_button(GDK_BUTTON_PRIMARY);
    clic_->signal_pressed().connect([this](int, double x, double y) { pression(x, y); });
    add_controller(clic_);
}

Suggestions::~Suggestions() {
    // GTK children must be unparented before their parent is finalized; this runs before
    // `options_` itself is destroyed.
    for (auto& o : options_) o->unparent();
}

// Reads the rows, the highlight and the frame's width, so callers set these first. Children are
// added or removed at the end, then each is named, selected and placed again, which lets the kept
// ones serve new rows.
void Suggestions::majAccessibles() {
    while (options_.size() > lignes_.size()) {
        options_.back()->unparent();
        options_.pop_back();
    }
    while (options_.size() < lignes_.size()) {
        options_.push_back(std::make_unique<Figurant>(GTK_ACCESSIBLE_ROLE_OPTION));
        options_.back()->set_parent(*this);
    }
    for (std::size_t i = 0; i < lignes_.size(); ++i) {
        const auto& l = lignes_[i];
        std::string nom = suggestions::uneLigne(l.titre);
        if (!l.detail.empty() && l.detail != l.titre) nom += ", " + suggestions::uneLigne(l.detail);
        options_[i]->nommer(nom);
        options_[i]->selectionner(static_cast<int>(i) == choix_);
        const Rectangle r = suggestions::ligne(i, cadre_.largeur);
        options_[i]->placer(r.x, r.y, r.largeur, r.hauteur);
    }
}

void Suggestions::montrer(std::vector<Ligne> lignes, const Rectangle& champ) {
    lignes_ = std::move(lignes);
    // Set directly: choisir would return early when nothing was highlighted, and would otherwise
    // signal before the new frame is ready.
    choix_ = -1;
    cadre_ = suggestions::cadre(champ, lignes_.size());
    set_content_width(static_cast<int>(std::ceil(cadre_.largeur)));
    set_content_height(static_cast<int>(std::ceil(cadre_.hauteur)));
    set_visible(!lignes_.empty());
    majAccessibles();
    deplacee.emit();
    change.emit();
    queue_draw();
}

void Suggestions::poserIcone(const std::string& url, const IconeSite& icone) {
    // This local hides the signal of the same name: a new icon redraws without emitting it.
    bool change = false;
    for (auto& l : lignes_) {
        if (l.url != url || l.icone == icone) continue;
        l.icone = icone;
        change = true;
    }
    if (change) queue_draw();
}

void Suggestions::accrocher(const Rectangle& champ) {
    const Rectangle c = suggestions::cadre(champ, lignes_.size());
    // A layout that leaves the field in place stops here and signals nothing.
    if (c == cadre_) return;
    cadre_ = c;
    set_content_width(static_cast<int>(std::ceil(cadre_.largeur)));
    majAccessibles();
    deplacee.emit();
}

void Suggestions::cacher() {
    if (!get_visible()) return;
    set_visible(false);
    change.emit();
}

void Suggestions::deplacer(int pas) { choisir(suggestions::deplacer(choix_, pas, lignes_.size())); }

std::optional<std::string> Suggestions::selection() const {
    // cacher keeps the rows and the highlight, so a hidden list has to be ruled out here.
    if (!get_visible() || choix_ < 0 || choix_ >= static_cast<int>(lignes_.size())) return std::nullopt;
    return lignes_[static_cast<std::size_t>(choix_)].url;
}

void Suggestions::choisir(int choix) {
    if (choix == choix_) return;
    choix_ = choix;
    majAccessibles();
    change.emit();
    queue_draw();
}

void Suggestions::pointeur(double x, double y, std::uint32_t temps) {
    // Leaving the list keeps the highlight: only a move over it changes it. A list opening
    // under a resting pointer, or laid out again there, is no move: it must neither pick the
    // row that Return opens nor undo the keyboard's choice.
    if (!pointeur_.bouge(x, y, temps)) return;
    const auto i = suggestions::ligneSous(y, lignes_.size());
    choisir(i ? static_cast<int>(*i) : -1);
}

void Suggestions::pression(double, double y) {
    const auto i = suggestions::ligneSous(y, lignes_.size());
    if (!i) return;
    const std::string url = lignes_[*i].url;  // the owner may replace the rows
    // Calling an empty std::function throws, hence the test.
    if (quandChoisie) quandChoisie(url);
}

void Suggestions::dessiner(const Cairo::RefPtr<Cairo::Context>& cr, int largeur, int hauteur) {
    SceneSuggestions scene;
    scene.largeur = largeur;
    scene.hauteur = hauteur;
    scene.lignes = lignes_;
    scene.choix = choix_;
    scene.pango = get_pango_context();
    scene.icones = &icones_;
    scene.echelle = get_scale_factor();
    scene.teintes = teintes;
    dessinerSuggestions(cr, scene);
}

}  // namespace sorvenia
