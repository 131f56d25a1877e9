/*
 * Shows the download list as rows of icon, name, progress bar, detail and action buttons.
 * ListeTelechargements holds the data; the panel keeps widgets by id in lignes_ and the display
 * order in ordre_. actualiser refreshes a single row in place when it can and otherwise has
 * reconstruire make them all again. Clicks are put off to the next idle turn, where agir looks the
 * entry up again by id before acting on the list. The list's changes reach the rows only through
 * actualiser.
 */
#include "window/panneau_telechargements.hpp"

#include <filesystem>

#include <giomm/contenttype.h>
#include <glibmm/main.h>
#include <gtkmm/image.h>

#include "views/panneau.hpp"
#include "window/fichiers_bureau.hpp"

namespace sorvenia {
namespace fs = std::filesystem;

namespace {

// These titles are both the text on the buttons and the keys agir compares to choose what to do,
// so two of them must never be equal.
constexpr const char* kOuvrir = "Ouvrir";
constexpr const char* kAfficher = "Afficher dans le dossier";
constexpr const char* kAnnuler = "Annuler";
constexpr const char* kReessayer = "Réessayer";
constexpr const char* kRetirer = "Retirer de la liste";

// Compares only what decides the set of buttons, plus the running state. Name, detail and fraction
// are left out because they may change while the buttons stay the same.
bool memesActions(const LigneTelechargement& a, const LigneTelechargement& b) {
    return a.ouvrir == b.ouvrir && a.afficher == b.afficher && a.annuler == b.annuler &&
           a.reessayer == b.reessayer && a.retirer == b.retirer && a.enCours == b.enCours;
}

}  // namespace

PanneauTelechargements::PanneauTelechargements(ListeTelechargements& liste,
                                               std::function<void(const std::string&)> relancer)
    : liste_(liste), relancer_(std::move(relancer)) {
    preparerPanneau(*this);
    titre_.add_css_class("sorvenia-panneau-titre");
    titre_.set_hexpand(true);
    titre_.set_halign(Gtk::Align::START);
    effacer_.add_css_class("sorvenia-lien");
    effacer_.set_has_frame(false);
    effacer_.signal_clicked().connect([this] {
        Glib::signal_idle().connect_once(sigc::mem_fun(*this, &PanneauTelechargements::vider));
    });
    entete_.append(titre_);
    entete_.append(effacer_);
    entete_.set_margin_bottom(6);
    vide_.add_css_class("sorvenia-detail");
    vide_.set_margin(12);
    lignesBoite_.set_spacing(2);
    defilement_.set_child(lignesBoite_);
    defilement_.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    // The list takes the height of its rows up to 460 pixels, then scrolls.
    defilement_.set_propagate_natural_height(true);
    defilement_.set_max_content_height(460);
    defilement_.set_min_content_width(380);
    contenu_.set_margin(10);
    contenu_.set_size_request(400, -1);  // a running line, speed and time left, in full
    contenu_.append(entete_);
    contenu_.append(defilement_);
    contenu_.append(vide_);
    set_child(contenu_);
    // Entries already in the list get their rows now, before any call to actualiser.
    reconstruire();
}

PanneauTelechargements::~PanneauTelechargements() {
    // The panel may never have been attached to a widget, hence the test.
    if (get_parent()) unparent();
}

// An id of 0 asks for a full rebuild. So does an id that has left the list or has no row yet,
// since rows are added and removed only there. Otherwise the row's widgets stay and only their
// content changes.
void PanneauTelechargements::actualiser(std::uint64_t id) {
    if (id == 0) return reconstruire();
    const auto* e = liste_.entree(id);
    const auto it = lignes_.find(id);
    if (!e || it == lignes_.end()) return reconstruire();
    remplir(it->second, *e);
}

void PanneauTelechargements::reconstruire() {
    // The boxes are taken out before the map is cleared, as the map holds the only pointers by
    // which to find them.
    for (auto& [id, ligne] : lignes_) lignesBoite_.remove(*ligne.boite);
    lignes_.clear();
    ordre_.clear();
    for (const auto& e : liste_.entrees()) {
        auto& ligne = creerLigne(e);
        lignesBoite_.append(*ligne.boite);
        // Keeps the list's own order for ids(), as lignes_ serves for lookup by id.
        ordre_.push_back(e.id);
    }
    vide_.set_visible(ordre_.empty());
    defilement_.set_visible(!ordre_.empty());
    // Running downloads do not count: the button is usable once at least one entry has ended in
    // some way.
    effacer_.set_sensitive(std::any_of(liste_.entrees().begin(), liste_.entrees().end(),
                                       [](const auto& e) { return e.etat != EtatTelechargement::enCours; }));
}

PanneauTelechargements::Ligne& PanneauTelechargements::creerLigne(const EntreeTelechargement& e) {
    auto& ligne = lignes_[e.id];
    ligne.boite = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    ligne.boite->add_css_class("sorvenia-ligne");
    // The file type's icon, from its name as the desktop guesses it.
    bool incertain = false;
    // No content is passed (null, 0), so the guess rests on the name alone and the file need not
    // exist yet.
    const auto type = Gio::content_type_guess(fs::path(e.chemin).filename().string(), nullptr, 0, incertain);
    auto* icone = Gtk::make_managed<Gtk::Image>(Gio::content_type_get_icon(type));
    icone->set_pixel_size(32);
    icone->set_valign(Gtk::Align::START);
    ligne.boite->append(*icone);
    auto* texte = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 3);
    texte->set_hexpand(true);
    ligne.nom = Gtk::make_managed<Gtk::Label>();
    ligne.nom->set_halign(Gtk::Align::START);
    ligne.nom->set_ellipsize(Pango::EllipsizeMode::MIDDLE);
    ligne.nom->set_max_width_chars(40);
    ligne.nom->add_css_class("sorvenia-nom");
    ligne.detail = Gtk::make_managed<Gtk::Label>();
    ligne.detail->set_halign(Gtk::Align::START);
    ligne.detail->set_ellipsize(Pango::EllipsizeMode::END);
    ligne.detail->set_max_width_chars(48);
    ligne.detail->add_css_class("sorvenia-detail");
    ligne.barre = Gtk::make_managed<Gtk::ProgressBar>();
    ligne.actions = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 4);
    texte->append(*ligne.nom);
    texte->append(*ligne.barre);
    texte->append(*ligne.detail);
    texte->append(*ligne.actions);
    ligne.boite->append(*texte);
    ligne.etat = liste_.ligne(e);
    ligne.etat.enCours = !ligne.etat.enCours;  // differs: the actions are made below
    remplir(ligne, e);
    return ligne;
}

void PanneauTelechargements::remplir(Ligne& ligne, const EntreeTelechargement& e) {
    const LigneTelechargement l = liste_.ligne(e);
    // Text is set only when it differs, which spares a new layout when an update changes nothing
    // visible.
    if (ligne.nom->get_text().raw() != l.nom) ligne.nom->set_text(l.nom);
    if (ligne.detail->get_text().raw() != l.detail) ligne.detail->set_text(l.detail);
    ligne.barre->set_visible(l.enCours);
    // With no known fraction, each update moves the bar one step, so it advances only as updates
    // arrive.
    if (l.fraction) ligne.barre->set_fraction(*l.fraction);
    else if (l.enCours) ligne.barre->pulse();
    // The buttons are remade only when their set changes. Remaking them at each progress update
    // could replace a button between press and release and lose the click.
    if (!memesActions(l, ligne.etat)) {
        while (auto* enfant = ligne.actions->get_first_child()) ligne.actions->remove(*enfant);
        // The order here is the order on screen.
        const std::pair<bool, const char*> boutons[] = {
            {l.ouvrir, kOuvrir}, {l.afficher, kAfficher}, {l.annuler, kAnnuler},
            {l.reessayer, kReessayer}, {l.retirer, kRetirer}};
        for (const auto& [present, titre] : boutons) {
            if (!present) continue;
            auto* b = Gtk::make_managed<Gtk::Button>(titre);
            b->set_has_frame(false);
            b->add_css_class("sorvenia-lien");
            // Carried out on the next turn: it may take this very button away.
            b->signal_clicked().connect([this, id = e.id, t = std::string(titre)] {
                // The id and title are bound by value, since the row and its button may be gone
                // when this runs.
                Glib::signal_idle().connect_once(sigc::bind(sigc::mem_fun(*this, &PanneauTelechargements::agir), id, t));
            });
            ligne.actions->append(*b);
        }
    }
    // Stored last, so the next call compares against the buttons now in place.
    ligne.etat = l;
}

void PanneauTelechargements::vider() { liste_.vider(); }

void PanneauTelechargements::agir(std::uint64_t id, const std::string& titre) {
    const auto* e = liste_.entree(id);
    // The entry may have left the list between the click and this turn.
    if (!e) return;
    // Copied first: `e` points into the list, which the calls below may change.
    const fs::path chemin = e->chemin;
    if (titre == kOuvrir) {
        popdown();
        ouvrirFichier(chemin);
    } else if (titre == kAfficher) {
        popdown();
        afficherDansDossier(chemin);
    } else if (titre == kAnnuler) {
        liste_.annuler(id);
    } else if (titre == kReessayer) {
        // A download is started again only if the list gives back an address and a callback was
        // supplied.
        if (auto adresse = liste_.reessayer(id); adresse && relancer_) relancer_(*adresse);
    } else if (titre == kRetirer) {
        liste_.retirer(id);
    }
}

std::vector<std::uint64_t> PanneauTelechargements::ids() const { return ordre_; }

std::string PanneauTelechargements::nom(std::uint64_t id) const {
    const auto it = lignes_.find(id);
    return it == lignes_.end() ? std::string() : std::string(it->second.nom->get_text());
}

std::string PanneauTelechargements::detail(std::uint64_t id) const {
    const auto it = lignes_.find(id);
    return it == lignes_.end() ? std::string() : std::string(it->second.detail->get_text());
}

std::optional<double> PanneauTelechargements::barre(std::uint64_t id) const {
    const auto it = lignes_.find(id);
    // get_visible reads the bar's own flag, so the answer holds even while the panel is closed.
    if (it == lignes_.end() || !it->second.barre->get_visible()) return std::nullopt;
    return it->second.barre->get_fraction();
}

// Finds a row's button by its exact title, or gives null. The row owns the button, so the pointer
// is good only until remplir remakes the actions or the rows are rebuilt.
Gtk::Button* PanneauTelechargements::action(std::uint64_t id, const std::string& titre) const {
    const auto it = lignes_.find(id);
    if (it == lignes_.end()) return nullptr;
    for (auto* enfant = it->second.actions->get_first_child(); enfant; enfant = enfant->get_next_sibling()) {
        auto* b = dynamic_cast<Gtk::Button*>(enfant);
        if (b && b->get_label().raw() == titre) return b;
    }
    return nullptr;
}

}  // namespace sorvenia
