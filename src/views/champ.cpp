#include "views/champ.hpp"

#include <algorithm>
#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/tooltip.h>
#include <gtkmm/window.h>

#include "settings/da.hpp"
#include "views/logique/badge_securite.hpp"
#include "views/logique/badge_zoom.hpp"
#include "views/peinture.hpp"
#include "views/selection_primaire.hpp"

namespace sorvenia {

namespace {
constexpr double rayon = 10;
constexpr double opaciteEdition = 0.7;
constexpr double tailleZoom = 12;
constexpr double tailleSecurite = 12;

Pango::FontDescription policeZoom(const Glib::RefPtr<Pango::Context>& contexte) {
    return peinture::police(peinture::famille(contexte), tailleZoom, peinture::Graisse::moyenne);
}
}  // namespace

Champ::Champ() {
    add_css_class("sorvenia-champ");
    set_placeholder_text("Rechercher sur le web ou saisir une adresse");
    set_width_chars(0);
    set_has_frame(false);
    // The entry's text child speaks to the input method; it tells each change of the
    // composition, an empty one when it ends.
    preedition_ = ConnexionG(
        gtk_editable_get_delegate(GTK_EDITABLE(gobj())), "preedit-changed",
        +[](GtkWidget*, const char* texte, gpointer champ) {
            static_cast<Champ*>(champ)->composition_ = texte ? texte : "";
        },
        this);
    // Keys that beat the deferred selection to the field are the user's typing: selecting
    // then would make the next key replace them (Ctrl+L typed straight on a busy loop).
    signal_changed().connect([this] { selection_.disconnect(); });
    property_cursor_position().signal_changed().connect(sigc::mem_fun(*this, &Champ::noterSelection));
    property_selection_bound().signal_changed().connect(sigc::mem_fun(*this, &Champ::noterSelection));
    // The display's, which outlives the field.
    primaire_ = get_primary_clipboard()->signal_changed().connect(sigc::mem_fun(*this, &Champ::primaireChangee));
    ecouterBadge();
}

// Cut before the widget goes: its unparenting may still move the window's focus.
Champ::~Champ() {
    focusFenetre_.disconnect();
    primaire_.disconnect();
}

// The text claims the primary selection for each selection it makes, lets it go with the
// selection, and lets go of its selection, the caret at its start, when the clipboard passes to
// another owner. What it selected is noted while the clipboard is the application's: once it is
// not, a change is that letting go.
void Champ::noterSelection() {
    if (!gdk_clipboard_is_local(get_primary_clipboard()->gobj())) return;
    int debut = 0, fin = 0;
    if (get_selection_bounds(debut, fin)) selectionPrimaire_ = std::pair{debut, fin};
    else selectionPrimaire_.reset();
}

void Champ::primaireChangee() {
    auto* affichage = get_display()->gobj();
    if (gdk_clipboard_is_local(get_primary_clipboard()->gobj())) {
        noterSelection();
        return;
    }
    const auto avant = std::exchange(selectionPrimaire_, std::nullopt);
    int debut = 0, fin = 0;
    if (!avant || get_selection_bounds(debut, fin) || get_position() != avant->first) return;
    // Under X, a key that replaces the selection lets the primary selection go and the next
    // selection takes it again; the server's notice of the release may come after, in the same
    // millisecond, and GTK takes it for another owner's claim. The selection goes back then.
    if (selectionPrimaireEncoreANous(affichage)) select_region(avant->first, avant->second);
    else selectionPrimairePerdue.emit();
}

bool Champ::enEdition() const {
    const auto* racine = get_root();
    const auto* focus = racine ? racine->get_focus() : nullptr;
    return focus && (focus == this || focus->is_ancestor(const_cast<Champ&>(*this)));
}

// The window's focus widget, not the keyboard focus events: GTK also sends those when the
// window only loses and regains its activity, which must leave the editing as it was.
void Champ::root_vfunc() {
    Gtk::Entry::root_vfunc();
    if (auto* fenetre = dynamic_cast<Gtk::Window*>(get_root())) {
        focusFenetre_ = fenetre->property_focus_widget().signal_changed().connect(
            sigc::mem_fun(*this, &Champ::focusDeplace));
    }
    focusDeplace();
}

void Champ::unroot_vfunc() {
    focusFenetre_.disconnect();
    Gtk::Entry::unroot_vfunc();
}

void Champ::focusDeplace() {
    const bool dedans = enEdition();
    if (dedans == edition_) return;
    edition_ = dedans;
    queue_draw();  // the border
    selection_.disconnect();
    if (dedans) {
        // On the next turn: a click that gave the focus has placed the caret by then.
        selection_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &Champ::selectionDifferee),
                                                 Glib::PRIORITY_DEFAULT);
        focusPris.emit();
    } else {
        composition_.clear();  // the input method lets go of a field without the focus
        focusPerdu.emit();
    }
}

bool Champ::selectionDifferee() {
    if (enEdition()) select_region(0, -1);
    return false;
}

void Champ::ecouterBadge() {
    // Before the text sees the press: a click on the badge neither moves the caret nor takes
    // the keyboard from the page.
    auto clic = Gtk::GestureClick::create();
    clic->set_button(GDK_BUTTON_PRIMARY);
    clic->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    clic->signal_pressed().connect([this, geste = clic.get()](int, double x, double y) {
        if (cadreSecurite().contient(x, y)) {
            geste->set_state(Gtk::EventSequenceState::CLAIMED);
            securiteTouchee.emit();
            return;
        }
        if (!cadreZoom().contient(x, y)) return;
        geste->set_state(Gtk::EventSequenceState::CLAIMED);
        zoomRemis.emit();
    });
    add_controller(clic);
    // The hand says the badges answer a click, as links do.
    auto survol = Gtk::EventControllerMotion::create();
    auto suivre = [this](double x, double y) {
        const bool main = cadreSecurite().contient(x, y) || cadreZoom().contient(x, y);
        if (main != mainSurBadge_) {
            mainSurBadge_ = main;
            set_cursor(main ? Gdk::Cursor::create("pointer") : Glib::RefPtr<Gdk::Cursor>());
        }
    };
    survol->signal_enter().connect(suivre);
    survol->signal_motion().connect(suivre);
    // Not on leaving: the pointer also leaves a field being taken apart, and a cursor set on a
    // field the pointer is not over shows nowhere.
    add_controller(survol);
    set_has_tooltip(true);
    signal_query_tooltip().connect(
        [this](int x, int y, bool clavier, const Glib::RefPtr<Gtk::Tooltip>& bulle) {
            if (clavier) return false;
            if (cadreSecurite().contient(x, y)) {
                bulle->set_text(capture_ ? "Cette page utilise ta caméra, ton micro ou ton écran — "
                                           "Informations sur le site (Ctrl+I)"
                                         : "Informations sur le site (Ctrl+I)");
                return true;
            }
            if (!cadreZoom().contient(x, y)) return false;
            bulle->set_text("Revenir à 100 % (Ctrl+0)");
            return true;
        },
        false);
}

void Champ::montrerZoom(std::optional<std::string> texte) {
    if (texte == zoom_) return;
    zoom_ = std::move(texte);
    // The text ends before the badge: its own margin is the style's.
    const int marge = zoom_ ? static_cast<int>(std::ceil(largeurTexteZoom() + 2 * badge::kPadding + badge::kMarge)) : 0;
    gtk_widget_set_margin_end(GTK_WIDGET(gtk_editable_get_delegate(GTK_EDITABLE(gobj()))), marge);
    queue_draw();
}

double Champ::largeurTexteZoom() const {
    if (!zoom_) return 0;
    auto contexte = const_cast<Champ&>(*this).get_pango_context();
    return peinture::largeur(contexte, *zoom_, policeZoom(contexte));
}

void Champ::montrerSecurite(Securite securite, bool capture) {
    if (securite == securite_ && capture == capture_) return;
    securite_ = securite;
    capture_ = capture;
    const auto r = cadreSecurite();
    // The text already starts after the style's own margin: the mark takes only what it lacks.
    // Measured once laid out without ours (a later measure could predate the last change).
    auto* texte = GTK_WIDGET(gtk_editable_get_delegate(GTK_EDITABLE(gobj())));
    graphene_point_t debut{0, 0}, dansLeChamp{0, 0};
    if (!retraitTexte_ && get_width() > 0 && gtk_widget_get_margin_start(texte) == 0 &&
        gtk_widget_compute_point(texte, GTK_WIDGET(gobj()), &debut, &dansLeChamp)) {
        retraitTexte_ = dansLeChamp.x;
    }
    const double retrait = retraitTexte_.value_or(0);
    const int marge =
        r.vide() ? 0 : std::max(0, static_cast<int>(std::ceil(r.x + r.largeur + badge_securite::kEcart - retrait)));
    gtk_widget_set_margin_start(texte, marge);
    queue_draw();
}

double Champ::largeurTexteSecurite() const {
    const auto t = badge_securite::texte(securite_);
    if (!t) return 0;
    auto contexte = const_cast<Champ&>(*this).get_pango_context();
    return peinture::largeur(contexte, *t, peinture::police(peinture::famille(contexte), tailleSecurite,
                                                             peinture::Graisse::moyenne));
}

Rectangle Champ::cadreSecurite() const {
    // Before the first layout the field has no width: the margin is made for a wide one.
    const double w = get_width() > 0 ? get_width() : 600, h = get_height() > 0 ? get_height() : 30;
    return badge_securite::cadre(securite_, capture_, w, h, largeurTexteSecurite());
}

void Champ::dessinerSecurite(const Cairo::RefPtr<Cairo::Context>& cr, Rectangle r) {
    if (capture_) {
        // The tab's red, so that the two read as one sign.
        const double d = badge_securite::kPoint;
        peinture::couleur(cr, DA::capture);
        cr->arc(r.x + d / 2, r.y + r.hauteur / 2, d / 2, 0, 2 * M_PI);
        cr->fill();
        r.x += d + badge_securite::kApresPoint;
        if (securite_ == Securite::aucune) return;
    }
    if (const auto t = badge_securite::texte(securite_)) {
        auto contexte = get_pango_context();
        const auto police = peinture::police(peinture::famille(contexte), tailleSecurite, peinture::Graisse::moyenne);
        peinture::texte(cr, contexte, *t, police, DA::cendre, r.x, r.y + (r.hauteur - tailleSecurite * 1.3) / 2);
        return;
    }
    // A padlock: a rounded body and its shackle above.
    const double c = badge_securite::kCadenas;
    const double x = r.x, y = r.y + (r.hauteur - c) / 2;
    peinture::couleur(cr, DA::cendre);
    peinture::arrondi(cr, Rectangle{x + 1, y + c * 0.45, c - 2, c * 0.55}, 2);
    cr->fill();
    cr->set_line_width(1.6);
    cr->arc(x + c / 2, y + c * 0.4, c * 0.27, M_PI, 2 * M_PI);
    cr->line_to(x + c / 2 + c * 0.27, y + c * 0.5);
    cr->move_to(x + c / 2 - c * 0.27, y + c * 0.5);
    cr->line_to(x + c / 2 - c * 0.27, y + c * 0.4);
    cr->stroke();
}

Rectangle Champ::cadreZoom() const {
    if (!zoom_) return {};
    return badge::cadre(get_width(), get_height(), largeurTexteZoom());
}

void Champ::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const double w = get_width(), h = get_height();
    if (w > 0 && h > 0) {
        auto cr = snapshot->append_cairo(Gdk::Rectangle(0, 0, get_width(), get_height()));
        peinture::arrondi(cr, Rectangle{0, 0, w, h}.retreci(0.5, 0.5), rayon);
        peinture::couleur(cr, DA::nuit);
        cr->fill_preserve();
        if (enEdition()) peinture::couleur(cr, teintes.braiseClaire, opaciteEdition);
        else peinture::couleur(cr, DA::filet);
        cr->set_line_width(1);
        cr->stroke();
    }
    Gtk::Entry::snapshot_vfunc(snapshot);
    if (const auto r = cadreSecurite(); !r.vide() && w > 0 && h > 0) {
        dessinerSecurite(snapshot->append_cairo(Gdk::Rectangle(0, 0, get_width(), get_height())), r);
    }
    if (const auto r = cadreZoom(); !r.vide()) {
        auto cr = snapshot->append_cairo(Gdk::Rectangle(0, 0, get_width(), get_height()));
        peinture::arrondi(cr, r, r.hauteur / 2);
        peinture::couleur(cr, DA::survol);
        cr->fill_preserve();
        peinture::couleur(cr, DA::filet);
        cr->set_line_width(1);
        cr->stroke();
        auto contexte = get_pango_context();
        const auto police = policeZoom(contexte);
        const double l = peinture::largeur(contexte, *zoom_, police);
        peinture::texte(cr, contexte, *zoom_, police, DA::brume, r.x + (r.largeur - l) / 2,
                        r.y + (r.hauteur - tailleZoom * 1.3) / 2);
    }
}

}  // namespace sorvenia
