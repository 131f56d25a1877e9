/*
 * Draws the tab strip and turns pointer, wheel and drag input into signals, scrolling and window
 * moves. The owner's notifications refresh a small cache, which tabs load and which one is active,
 * that scrolling and the loading timer rely on; drawing and presses read the tabs afresh instead.
 * Geometry is rebuilt from the current size and offset when needed, so hit tests and layout agree.
 * A changed offset ends in `decalageChange`, which redraws, reallocates and finds the hover again.
 * The owner must change its tabs before announcing an insertion, removal or move, because they are
 * read back at their new places.
 */
#include "views/bandeau.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include <gdk/gdk.h>
#include <glibmm/main.h>
#include <gtkmm/native.h>
#include <gtkmm/settings.h>
#include <gtkmm/tooltip.h>
#include <gtkmm/window.h>

#include "views/dessin_bandeau.hpp"

namespace sorvenia {

namespace {

using namespace bandeau;

constexpr int hauteurBandeau = 40;
constexpr unsigned intervalleRespiration = 33;  // ms: 30 redraws a second while a tab loads
constexpr unsigned attenteMaintien = 400;       // ms before an arrow held down scrolls on
constexpr unsigned intervalleMaintien = 50;     // ms: then a tab at a time

double secondesDepuis1970() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Gives -1 when no tab is active, which `pression` passes on to the hit test as it is.
int indexActif(const std::vector<TuileOnglet>& tuiles) {
    for (std::size_t i = 0; i < tuiles.size(); ++i)
        if (tuiles[i].actif) return static_cast<int>(i);
    return -1;
}

}  // namespace

Bandeau::Bandeau() {
    set_content_height(hauteurBandeau);
    set_draw_func(sigc::mem_fun(*this, &Bandeau::dessiner));

    mouvement_ = Gtk::EventControllerMotion::create();
    mouvement_->signal_motion().connect(sigc::mem_fun(*this, &Bandeau::pointeur));
    mouvement_->signal_leave().connect(sigc::mem_fun(*this, &Bandeau::sortie));
    add_controller(mouvement_);

    clic_ = Gtk::GestureClick::create();
    clic_->set_button(0);  // every button: the middle one closes tabs
    clic_->signal_pressed().connect([this](int nombre, double x, double y) {
        pression(clic_->get_current_button(), nombre, x, y);
    });
    add_controller(clic_);

    set_has_tooltip(true);
    signal_query_tooltip().connect(
        [this](int x, int y, bool clavier, const Glib::RefPtr<Gtk::Tooltip>& bulle) {
            // A tooltip asked for from the keyboard has no pointer position to test, so only the
            // pointer brings one up.
            if (clavier || !lire) return false;
            const int cible = geometrie(charges_.size()).survolEn(x, y).index;
            if (cible != surListe) return false;
            bulle->set_text("Tous les onglets");
            return true;
        },
        false);

    roulette_ = Gtk::EventControllerScroll::create();
    roulette_->set_flags(Gtk::EventControllerScroll::Flags::BOTH_AXES);
    roulette_->signal_scroll().connect(
        [this](double dx, double dy) { return molette(dx, dy, roulette_->get_unit() == Gdk::ScrollUnit::SURFACE); },
        false);
    add_controller(roulette_);

    glisse_ = Gtk::GestureDrag::create();
    glisse_->set_button(GDK_BUTTON_PRIMARY);
    glisse_->signal_drag_begin().connect(sigc::mem_fun(*this, &Bandeau::debutGlisser));
    glisse_->signal_drag_update().connect(sigc::mem_fun(*this, &Bandeau::glisser));
    // Letting go stops an arrow scrolling on (the click gesture gives up on a long press).
    glisse_->signal_drag_end().connect([this](double, double) { maintien_.disconnect(); });
    glisse_->signal_cancel().connect([this](Gdk::EventSequence*) { maintien_.disconnect(); });
    add_controller(glisse_);
}

Bandeau::~Bandeau() {
    respiration_.disconnect();
    maintien_.disconnect();
    detacherListe();
}

// Runs from the widget's destroy signal and again from the destructor; the parent test makes the
// second call do nothing.
void Bandeau::detacherListe() {
    if (liste_ && liste_->get_parent()) liste_->unparent();
}

Geometrie Bandeau::geometrie(std::size_t nombre) const {
    return Geometrie(get_width(), get_height(), nombre, decalage_);
}

void Bandeau::dessiner(const Cairo::RefPtr<Cairo::Context>& cr, int largeur, int hauteur) {
    // Without a reader there is nothing to animate either, so the timer is stopped before leaving.
    if (!lire) {
        majRespiration(false);
        return;
    }
    SceneBandeau scene;
    scene.largeur = largeur;
    scene.hauteur = hauteur;
    scene.tuiles = lire();
    scene.survol = survol_;
    scene.decalage = decalage_;
    scene.secondes = secondesDepuis1970();
    scene.pango = get_pango_context();
    scene.icones = &icones_;
    scene.echelle = get_scale_factor();
    scene.teintes = teintes;

    bool charge = false;
    for (const auto& t : scene.tuiles) charge = charge || t.charge;
    majRespiration(charge);

    dessinerBandeau(cr, scene);
}

bool Bandeau::chargeEnCours() const {
    if (!lire) return false;
    for (const auto& t : lire()) {
        if (t.charge) return true;
    }
    return false;
}

void Bandeau::size_allocate_vfunc(int largeur, int hauteur, int ligne) {
    Gtk::DrawingArea::size_allocate_vfunc(largeur, hauteur, ligne);
    if (largeur != std::exchange(largeurAllouee_, largeur)) suivreActif(true);
    const Geometrie g(largeur, hauteur, accessible_.nombre(), decalage_);
    accessible_.allouer(g);
    if (liste_) {
        const Rectangle r = g.liste();
        liste_->set_pointing_to(Gdk::Rectangle(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.largeur),
                                               static_cast<int>(r.hauteur)));
        // GTK leaves it to the parent widget to present its popover whenever it is allocated;
        // without this the list would not follow the strip.
        liste_->present();
    }
}

// Starts from the offset as the geometry gives it, so a strip that has lost tabs or grown wider is
// corrected even when the active tab is the same.
void Bandeau::suivreActif(bool toujours) {
    const Geometrie g = geometrie(charges_.size());
    double d = g.decalage();
    // An unchanged active tab is not brought back into view: a title change elsewhere must not
    // undo the user's scrolling.
    if (actif_ && (toujours || actif_ != actifMontre_)) d = g.montrer(*actif_);
    if (actif_) actifMontre_ = actif_;
    if (d == decalage_) return;
    decalage_ = d;
    decalageChange();
}

void Bandeau::decalageChange() {
    queue_draw();
    queue_allocate();  // the stand-ins follow the tabs
    // The tabs have moved under a pointer that may be still, and no motion event would come to
    // correct the hover.
    if (pointeur_) pointeur(pointeur_->first, pointeur_->second);
}

void Bandeau::defiler(double delta) {
    const double d = geometrie(charges_.size()).defiler(delta);
    if (d == decalage_) return;
    decalage_ = d;
    decalageChange();
}

bool Bandeau::molette(double dx, double dy, bool enPoints) {
    const Geometrie g = geometrie(charges_.size());
    // Returning false leaves the event to other handlers. Once the tabs overflow the event is
    // consumed, even at either end where the offset no longer moves.
    if (!g.deborde()) return false;
    const double d = g.defilerMolette(dx, dy, enPoints);
    if (d != decalage_) {
        decalage_ = d;
        decalageChange();
    }
    return true;
}

// Two timers share `maintien_`: a single pause, then the repeat. The first repeated step thus
// comes 400 + 50 = 450 ms after the press, and the next ones 50 ms apart, about 20 tabs a second.
void Bandeau::tenirFleche(int sens) {
    maintien_.disconnect();
    sensMaintien_ = sens;
    // Cut when the press ends, and by the destructor.
    maintien_ = Glib::signal_timeout().connect(
        [this] {
            // The handle now names the repeating timer, so a later disconnect cuts that one, while
            // returning false ends only the pause.
            maintien_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &Bandeau::repeterFleche), intervalleMaintien);
            return false;
        },
        attenteMaintien);
}

bool Bandeau::repeterFleche() {
    // Built again at each step, since tabs may come or go while the arrow is held.
    const Geometrie g = geometrie(charges_.size());
    const double d = g.defiler(sensMaintien_ * g.largeur());
    if (d == decalage_) return false;  // at the end
    decalage_ = d;
    decalageChange();
    return true;
}

void Bandeau::relireListe() {
    if (liste_ && liste_->get_visible() && lire) liste_->maj(lire());
}

void Bandeau::ouvrirListe() {
    if (!lire) return;
    if (!liste_) {
        liste_ = std::make_unique<ListeOnglets>();
        liste_->set_parent(*this);
        // Gone with the strip's widget, even when its window is taken apart first.
        signal_destroy().connect(sigc::mem_fun(*this, &Bandeau::detacherListe));
        liste_->choisi.connect([this](std::size_t i) { activer.emit(i); });
    }
    // Filled on each opening, because `relireListe` and `relu` leave a hidden list alone.
    liste_->remplir(lire());
    queue_allocate();  // points it at its button
    liste_->popup();
}

// The full refresh, and the fallback of the partial ones when they cannot read one tab or get an
// index out of range. The cache is rebuilt before the scrolling and the timer, which both work
// from it.
void Bandeau::redessiner() {
    queue_draw();
    charges_.clear();
    actif_.reset();
    if (lire) {
        const auto tuiles = lire();
        tuilesLues_ += tuiles.size();
        for (std::size_t i = 0; i < tuiles.size(); ++i) {
            charges_.push_back(tuiles[i].charge);
            if (tuiles[i].actif) actif_ = i;
        }
        const auto avant = accessible_.nombre();
        accessible_.maj(tuiles);
        if (accessible_.nombre() != avant) queue_allocate();  // the stand-ins follow the tabs
        if (liste_ && liste_->get_visible()) liste_->maj(tuiles);
    }
    suivreActif();
    suivreRespiration();
}

void Bandeau::redessinerOnglet(std::size_t i) {
    // Without a reader of one tab, or with an index the last reading does not know (tabs
    // came or went unannounced), everything is read again.
    if (!lecturePartielle() || i >= charges_.size()) return redessiner();
    queue_draw();
    relu(i, lireOnglet(i));
    suivreActif();
    suivreRespiration();
}

// Going from tab 2 to tab 5 reads 2, which clears `actif_`, then 5, which sets it. Scrolling waits
// for the second reading, so the strip moves once, to the new tab.
void Bandeau::activerOnglet(std::size_t i) {
    if (!lecturePartielle() || i >= charges_.size()) return redessiner();
    const auto avant = actif_;
    if (avant && *avant != i && *avant < charges_.size()) relu(*avant, lireOnglet(*avant));
    redessinerOnglet(i);
}

// `i` may equal the count, for a tab added at the end. With 4 tabs and tab 2 active, an insertion
// at 1 shifts the active index to 3, then reads tabs 1 to 4 again. The new slot holds false only
// until that reading.
void Bandeau::insererOnglet(std::size_t i) {
    if (!lecturePartielle() || i > charges_.size()) return redessiner();
    charges_.insert(charges_.begin() + static_cast<std::ptrdiff_t>(i), false);
    if (actif_ && *actif_ >= i) ++*actif_;
    accessible_.dimensionner(charges_.size());
    queue_allocate();  // the stand-ins follow the tabs
    relireListe();
    relire(i, charges_.size());
}

// With 5 tabs and tab 3 active, removing tab 1 makes the active index 2 and reads tabs 1 to 3
// again. Removing the last tab reads none, yet the offset and the timer are still brought up to
// date.
void Bandeau::retirerOnglet(std::size_t i) {
    if (!lecturePartielle() || i >= charges_.size()) return redessiner();
    charges_.erase(charges_.begin() + static_cast<std::ptrdiff_t>(i));
    if (actif_ == i) actif_.reset();
    else if (actif_ && *actif_ > i) --*actif_;
    accessible_.dimensionner(charges_.size());
    queue_allocate();
    relireListe();
    relire(i, charges_.size());
}

void Bandeau::deplacerOnglet(std::size_t de, std::size_t vers) {
    if (!lecturePartielle() || de >= charges_.size() || vers >= charges_.size()) {
        return redessiner();
    }
    // Only tabs between the two places shift: a move from 1 to 4 reads 1, 2, 3 and 4, and so does
    // one from 4 to 1. An active tab outside that range keeps its index.
    const auto debut = std::min(de, vers), fin = std::max(de, vers) + 1;
    if (actif_ && *actif_ >= debut && *actif_ < fin) actif_.reset();  // found again below
    relireListe();
    relire(debut, fin);
}

void Bandeau::relire(std::size_t debut, std::size_t fin) {
    queue_draw();
    for (std::size_t i = debut; i < fin; ++i) relu(i, lireOnglet(i));
    suivreActif();
    suivreRespiration();
}

// `i` must be within `charges_`; the callers check or resize first. An inactive tab clears
// `actif_` only if it held it, so reading the old and new active tabs in either order ends on the
// right one.
void Bandeau::relu(std::size_t i, const TuileOnglet& tuile) {
    ++tuilesLues_;
    charges_[i] = tuile.charge;
    if (tuile.actif) actif_ = i;
    else if (actif_ == i) actif_.reset();
    accessible_.majOnglet(i, tuile);
    if (liste_ && liste_->get_visible()) liste_->majLigne(i, tuile);
}

void Bandeau::suivreRespiration() {
    // Not left to the drawing alone: a minimised window draws nothing, and its animation
    // must stop all the same once nothing loads.
    majRespiration(std::find(charges_.begin(), charges_.end(), true) != charges_.end());
}

void Bandeau::majRespiration(bool chargeEnCours) {
    if (!chargeEnCours) {
        respiration_.disconnect();
        return;
    }
    // Drawing calls this at each redraw while a tab loads; without this test each frame would add
    // another timer.
    if (respiration_.connected()) return;
    // Bound to this trackable widget: cut when it goes, and by the destructor anyway.
    respiration_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &Bandeau::souffler), intervalleRespiration);
}

bool Bandeau::souffler() {
    // Asks the reader itself rather than `charges_`, so the timer ends even if the owner did not
    // announce the end of a load.
    if (!chargeEnCours()) return false;  // ends the timer, even while nothing is drawn
    queue_draw();
    return true;
}

void Bandeau::pointeur(double x, double y) {
    // Kept before any early return, since `decalageChange` replays this position after a scroll.
    pointeur_.emplace(x, y);
    if (!lire) return;
    const Survol nouveau = geometrie(lire().size()).survolEn(x, y);
    if (nouveau == survol_) return;
    survol_ = nouveau;
    queue_draw();
}

void Bandeau::sortie() {
    pointeur_.reset();
    survol_ = {};
    queue_draw();
}

void Bandeau::pression(unsigned bouton, int nombre, double x, double y) {
    if (!lire) return;
    // Read once, so that the geometry and the active index describe the same tabs.
    const auto tuiles = lire();
    const Geometrie g = geometrie(tuiles.size());
    const Clic c = bouton == GDK_BUTTON_PRIMARY ? g.pressionGauche(x, y, indexActif(tuiles), survol_)
                   : bouton == GDK_BUTTON_MIDDLE ? g.pressionMilieu(x, y)
                                                 : Clic{};
    // Each handler may close the window and this strip with it: nothing may follow.
    switch (c.geste) {
        case Geste::activer: activer.emit(c.index); break;
        case Geste::fermer: fermer.emit(c.index); break;
        case Geste::nouvelOnglet: nouvelOnglet.emit(); break;
        case Geste::defilerGauche:
            // The press scrolls one step at once; holding then repeats by whole tabs until the
            // drag gesture ends or is cancelled.
            defiler(-g.pasFleche());
            tenirFleche(-1);
            break;
        case Geste::defilerDroite:
            defiler(g.pasFleche());
            tenirFleche(1);
            break;
        case Geste::liste: ouvrirListe(); break;
        case Geste::fenetre:
            // Exactly 2, so a third quick click does not toggle the window back.
            if (nombre == 2) basculerAgrandie();
            break;
        case Geste::rien: break;
    }
}

void Bandeau::basculerAgrandie() {
    auto* fenetre = dynamic_cast<Gtk::Window*>(get_root());
    if (!fenetre) return;
    if (fenetre->is_maximized()) fenetre->unmaximize();
    else fenetre->maximize();
}

void Bandeau::debutGlisser(double x, double y) {
    glisseFenetre_ = false;
    if (!lire) return;
    // Uses the same hit test as `pression`, so a drag moves the window only from where a double
    // click would maximise it. No active tab is given, as only the gesture's kind matters here.
    glisseFenetre_ = geometrie(lire().size()).pressionGauche(x, y, -1, survol_).geste == Geste::fenetre;
}

void Bandeau::glisser(double dx, double dy) {
    if (!glisseFenetre_) return;
    // Moving only past the drag threshold leaves a double click to maximise.
    int seuil = 8;
    if (auto reglages = get_settings()) reglages->get_property("gtk-dnd-drag-threshold", seuil);
    // With a threshold of 8, a drag of (5, 6) is about 7.8 long and waits; (6, 6) is about 8.5 and
    // starts the move.
    if (std::hypot(dx, dy) < seuil) return;
    // Cleared before the hand-over, so later updates of the same drag cannot start a second move.
    glisseFenetre_ = false;

    double x0 = 0, y0 = 0;
    glisse_->get_start_point(x0, y0);
    auto* natif = get_native();
    auto* racine = dynamic_cast<Gtk::Widget*>(natif);
    auto surface = natif ? natif->get_surface() : Glib::RefPtr<Gdk::Surface>{};
    if (!racine || !surface || !GDK_IS_TOPLEVEL(surface->gobj())) return;
    // GDK wants the point in surface coordinates: the press point goes from the strip to the root
    // widget, then the surface transform is added. A root point of (300, 20) with a transform of
    // (14, 12) gives (314, 32).
    double sx = 0, sy = 0, tx = 0, ty = 0;
    if (!translate_coordinates(*racine, x0, y0, sx, sy)) return;
    natif->get_surface_transform(tx, ty);
    // Button, time and device are taken before the reset, which drops the event sequence they come
    // from.
    const auto bouton = static_cast<int>(glisse_->get_current_button());
    const auto instant = glisse_->get_current_event_time();
    auto appareil = glisse_->get_device();
    glisse_->reset();
    gdk_toplevel_begin_move(GDK_TOPLEVEL(surface->gobj()), appareil ? appareil->gobj() : nullptr, bouton,
                            sx + tx, sy + ty, instant);
}

}  // namespace sorvenia
