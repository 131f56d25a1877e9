#include "window/barre_adresse.hpp"

#include <algorithm>
#include <chrono>

#include <glibmm/main.h>
#include <gtkmm/eventcontrollerkey.h>

#include "history/historique.hpp"
#include "history/repli_http.hpp"
#include "history/resolution.hpp"
#include "history/texte.hpp"
#include "interfaces/vue_web.hpp"
#include "window/fenetre.hpp"
#include "window/logique/suggestions.hpp"
#include "window/plan.hpp"

namespace sorvenia {

namespace {
// Long enough for a press on a row, which ends the editing, to reach the list first.
constexpr std::chrono::milliseconds kDelaiMasquage{200};
}  // namespace

BarreAdresse::BarreAdresse(Fenetre& fenetre, Champ& champ, Suggestions& suggestions, Plan& racine, Horloge& horloge,
                           Historique& historique, FabriqueVues& fabrique)
    : fenetre_(fenetre), champ_(champ), suggestions_(suggestions), racine_(racine), horloge_(horloge),
      historique_(historique),
      icones_([&fabrique](const std::string& page, std::function<void(IconeSite)> fin) {
          fabrique.iconePage(page, std::move(fin));
      }) {
    // An answer after the list changed lands on whatever rows still open that page.
    icones_.arrivee.connect(vivant_.garder([this](const std::string& page) {
        if (suggestions_.visible()) suggestions_.poserIcone(page, icones_.icone(page));
    }));
    // Only what the user types: the window writes the active tab's address while the field
    // is not edited, and that must not open the list.
    // Every handler below is tied to this object: the field outlives it by a moment.
    champ_.signal_changed().connect(vivant_.garder([this] {
        if (ecriture_ || !champ_.enEdition()) return;
        proposer();
        // Once the field has placed its caret for the key, before the next key.
        if (!completer_.connected()) {
            completer_ = Glib::signal_idle().connect(vivant_.garder([this] {
                completerSaisie();
                return false;
            }), Glib::PRIORITY_HIGH);
        }
    }));
    champ_.focusPris.connect(vivant_.garder([this] { completion_.oublier(); }));
    champ_.selectionPrimairePerdue.connect(vivant_.garder([this] { completionLachee(); }));
    champ_.signal_activate().connect(vivant_.garder([this] { valider(); }));
    auto touches = Gtk::EventControllerKey::create();
    touches->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);  // before the text takes them
    touches->signal_key_pressed().connect(
        vivant_.garder([this](guint t, guint, Gdk::ModifierType m) { return touche(t, m); }), false);
    champ_.add_controller(touches);
    champ_.focusPerdu.connect(vivant_.garder([this] {
        completion_.oublier();
        // Cancelled with this object.
        masquage_ = horloge_.apres(kDelaiMasquage, [this] { suggestions_.cacher(); });
    }));
    suggestions_.quandChoisie = [this](const std::string& url) { choisir(url); };
    gtk_accessible_update_relation(GTK_ACCESSIBLE(champ_.gobj()), GTK_ACCESSIBLE_RELATION_CONTROLS,
                                   suggestions_.gobj(), nullptr, -1);
    // The history file is read once, before the first key rather than on it.
    Glib::signal_idle().connect_once(vivant_.garder([this] { historique_.precharger(); }));
}

BarreAdresse::~BarreAdresse() {
    completer_.disconnect();
    suggestions_.quandChoisie = {};
}

void BarreAdresse::proposer() {
    const std::string texte = champ_.get_text();
    auto lignes = proposerSuggestions(texte, fenetre_.onglets().reglages(), historique_, &fenetre_.repliHttp());
    // The completed text leads where the completion says, not where the text alone would.
    if (const auto& c = completion_.courante(); c && c->texte == texte && !lignes.empty()) {
        lignes.front() = {"Aller à " + c->texte, c->url, c->url, "globe"};
    }
    if (lignes.empty()) {
        suggestions_.cacher();
        return;
    }
    for (auto& l : lignes) {
        if (l.symbole == "clock") l.icone = icones_.icone(l.url);
    }
    graphene_rect_t r;
    if (!gtk_widget_compute_bounds(GTK_WIDGET(champ_.gobj()), racine_.gobj(), &r)) return;
    suggestions_.montrer(std::move(lignes), {r.origin.x, r.origin.y, r.size.width, r.size.height});
    // Above every other child of the root, the page included.
    if (racine_.get_last_child() != &suggestions_) {
        gtk_widget_insert_before(GTK_WIDGET(suggestions_.gobj()), GTK_WIDGET(racine_.gobj()), nullptr);
    }
    placer();
}

void BarreAdresse::placer() {
    if (!suggestions_.visible()) return;
    graphene_rect_t r;
    if (gtk_widget_compute_bounds(GTK_WIDGET(champ_.gobj()), racine_.gobj(), &r)) {
        suggestions_.accrocher({r.origin.x, r.origin.y, r.size.width, r.size.height});
    }
    const auto& c = suggestions_.cadre();
    racine_.placer(suggestions_, {c.x, c.y, c.largeur, c.hauteur});
}

bool BarreAdresse::touche(unsigned touche, Gdk::ModifierType modificateurs) {
    // This handler runs before the input method: while the method composes, every key is its
    // own (Escape drops the composition, the arrows move through its choices, Return ends it).
    if (!champ_.composition().empty()) return false;
    const bool maj = (modificateurs & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType::SHIFT_MASK;
    const bool alt = (modificateurs & Gdk::ModifierType::ALT_MASK) == Gdk::ModifierType::ALT_MASK;
    switch (touche) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        if (!alt) return false;
        validerDansUnOnglet();
        return true;
    case GDK_KEY_BackSpace:
        return refuserCompletion();
    // With the list hidden the arrows stay the field's: the caret goes to an end. (The
    // toolkit would otherwise move the keyboard out of a one-line field.)
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
        if (suggestions_.visible()) suggestions_.deplacer(1);
        else champ_.set_position(-1);
        return true;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
        if (suggestions_.visible()) suggestions_.deplacer(-1);
        else champ_.set_position(0);
        return true;
    case GDK_KEY_Escape:
        abandonner();
        return true;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete:
        if (!maj) return refuserCompletion();
        if (!suggestions_.selection()) return false;
        oublierChoix();
        return true;
    default:
        return false;
    }
}

std::optional<std::string> BarreAdresse::cible() const {
    const std::string texte = champ_.get_text();
    if (Texte::rogner(texte).empty()) return std::nullopt;
    if (auto choisie = suggestions_.selection()) {
        // The first row is the typed text itself, and goes as typed text does.
        if (*choisie == resoudre(texte, fenetre_.onglets().reglages())) return fenetre_.resoudre(texte);
        return choisie;
    }
    if (const auto& c = completion_.courante(); c && c->texte == texte) return c->url;
    return fenetre_.resoudre(texte);
}

void BarreAdresse::valider() {
    const auto adresse = cible();
    suggestions_.cacher();
    completion_.oublier();
    if (adresse) charger(*adresse);
}

void BarreAdresse::validerDansUnOnglet() {
    const auto adresse = cible();
    suggestions_.cacher();
    completion_.oublier();
    if (!adresse) return;
    auto& onglets = fenetre_.onglets();
    std::optional<std::size_t> position;
    if (auto* actif = onglets.actif()) {
        if (const auto i = onglets.index(*actif)) position = *i + 1;
    }
    // Shown, with the keyboard; the field then follows the new tab.
    onglets.ouvrir(*adresse, position);
}

namespace {
int caracteres(const std::string& texte, std::size_t octets) {
    return static_cast<int>(g_utf8_strlen(texte.data(), static_cast<gssize>(octets)));
}
}  // namespace

void BarreAdresse::completerSaisie() {
    if (!champ_.enEdition() || !champ_.composition().empty()) return;
    const std::string texte = champ_.get_text();
    int debut = 0, fin = 0;
    // Typing at the end only: an edit inside the text is never completed.
    const bool auBout = !champ_.get_selection_bounds(debut, fin) && champ_.get_position() == caracteres(texte, texte.size());
    static const std::vector<Historique::Hote> aucun;
    const auto c = completion_.saisie(texte, auBout ? historique_.hotes() : aucun);
    if (!c) return;
    ecriture_ = true;
    champ_.set_text(c->texte);
    champ_.select_region(caracteres(c->texte, c->tape), -1);
    ecriture_ = false;
    proposer();
}

// The completed part shown is no longer selected, the caret before it, where the next key
// would land; the other application keeps its selection, and the completion goes.
void BarreAdresse::completionLachee() {
    const auto& c = completion_.courante();
    if (!c || ecriture_ || !champ_.enEdition() || champ_.get_text().raw() != c->texte ||
        champ_.get_position() != caracteres(c->texte, c->tape)) {
        return;
    }
    ecriture_ = true;
    champ_.set_text(*completion_.retirer());
    champ_.set_position(-1);
    ecriture_ = false;
    proposer();
}

bool BarreAdresse::completionAffichee() const {
    const auto& c = completion_.courante();
    if (!c || champ_.get_text().raw() != c->texte) return false;
    int debut = 0, fin = 0;
    return champ_.get_selection_bounds(debut, fin) && debut == caracteres(c->texte, c->tape) &&
           fin == caracteres(c->texte, c->texte.size());
}

bool BarreAdresse::refuserCompletion() {
    if (!completionAffichee()) return false;
    const auto tape = completion_.refuser();
    ecriture_ = true;
    champ_.set_text(*tape);
    champ_.set_position(-1);
    ecriture_ = false;
    proposer();
    return true;
}

void BarreAdresse::abandonner() {
    suggestions_.cacher();
    auto* o = fenetre_.onglets().actif();
    if (o && o->vue) fenetre_.montrerVue(*o->vue);
    else fenetre_.set_focus(fenetre_.bandeau());
    fenetre_.afficher();  // no longer edited: the tab's address comes back
}

void BarreAdresse::oublierChoix() {
    const int i = suggestions_.choix();
    const auto& ligne = suggestions_.lignes()[static_cast<std::size_t>(i)];
    // Only a history row: the first row and the home sites are not the history's.
    if (ligne.symbole != "clock") return;
    historique_.oublier(ligne.url);
    proposer();
    // The highlight stays where it was, on the row that took its place.
    const int reste = static_cast<int>(suggestions_.lignes().size());
    for (int k = 0; k < std::min(i, reste - 1) + 1; ++k) suggestions_.deplacer(1);
}

void BarreAdresse::choisir(const std::string& url) {
    suggestions_.cacher();
    charger(url);
}

bool BarreAdresse::charger(const std::string& url) {
    auto* o = fenetre_.onglets().actif();
    if (!o || !o->vue) return false;
    fenetre_.onglets().naviguer(*o->vue, url);
    fenetre_.montrerVue(*o->vue);
    return true;
}

}  // namespace sorvenia
