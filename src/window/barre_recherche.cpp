/*
 * Drives a find-in-page bar that several tabs share. Each tab keeps its own text, count and open
 * flag in `etats_`, and its view's connections in `ecoutes_`, while one field and one count label
 * show whichever tab `onglet_` names. `suivre` moves the bar to another tab or view and must run
 * before anything relies on `onglet_`. Typing, reopening the bar or a finished page load leads to
 * `lancer`, which hands the text to the view; the number of matches comes back later through the
 * signal connected in `ecouterComptes`.
 */
#include "window/barre_recherche.hpp"

#include <algorithm>

#include <glib.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/snapshot.h>

#include "interfaces/gobjet.hpp"
#include "settings/da.hpp"
#include "views/icones.hpp"
#include "window/accessible.hpp"

namespace sorvenia {

namespace {

constexpr double kLargeurChamp = 280, kLargeurCompte = 150;

void preparer(Gtk::Button& b, const char* symbole, const char* texte) {
    b.set_icon_name(Glib::ustring(std::string(nomIcone(symbole))));
    b.set_tooltip_text(texte);
    etiqueter(b, texte);
    b.set_has_frame(false);
    b.set_focus_on_click(false);  // the field keeps the keyboard
    b.add_css_class("sorvenia-bouton");
}

// Compares case-folded UTF-8: "Été" and "été" are the same text, "ete" is another one, since
// folding leaves accents alone.
bool memeTexte(const std::string& a, const std::string& b) {
    ChaineG pa(g_utf8_casefold(a.c_str(), -1)), pb(g_utf8_casefold(b.c_str(), -1));
    return std::string(pa.get()) == pb.get();
}

}  // namespace

BarreRecherche::BarreRecherche() {
    fond = DA::fond;
    set_visible(false);
    set_name("barre-recherche");
    champ_.set_placeholder_text("Rechercher dans la page");
    etiqueter(champ_, "Rechercher dans la page");
    compte_.add_css_class("sorvenia-compte");
    compte_.set_xalign(0);
    // Read out as it changes.
    gtk_accessible_update_property(GTK_ACCESSIBLE(compte_.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, "", -1);
    preparer(precedent_, "chevron.up", "Résultat précédent (Maj+Entrée)");
    preparer(suivant_, "chevron.down", "Résultat suivant (Entrée)");
    preparer(fermer_, "xmark", "Fermer la recherche (Échap)");
    for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&champ_, &compte_, &precedent_, &suivant_, &fermer_}) {
        ajouter(*w);
    }
    avantPlacement = [this](int largeur, int hauteur) { disposer(largeur, hauteur); };

    // `ecriture_` is up while `suivre` restores a tab's text, so showing a tab does not count as
    // typing. `ouvrir` leaves it down when it writes the page's selection, and relies on this
    // handler to search it.
    champ_.signal_changed().connect(vivant_.garder([this] {
        if (!ecriture_) lancer();
    }));
    auto touches = Gtk::EventControllerKey::create();
    touches->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);  // before the text takes them
    touches->signal_key_pressed().connect(
        vivant_.garder([this](guint t, guint, Gdk::ModifierType m) { return touche(t, m); }), false);
    champ_.add_controller(touches);
    precedent_.signal_clicked().connect(vivant_.garder([this] { precedent(); }));
    suivant_.signal_clicked().connect(vivant_.garder([this] { suivant(); }));
    fermer_.signal_clicked().connect(vivant_.garder([this] { fermer(); }));
}

// The slots on the views' signals capture a bare `this`, without `vivant_`: they are cut here, or
// a view that outlives the bar would call into a destroyed object.
BarreRecherche::~BarreRecherche() {
    observation_.disconnect();
    for (auto& [onglet, e] : ecoutes_) {
        e.comptes.disconnect();
        e.pages.disconnect();
    }
}

RechercheOnglet* BarreRecherche::etat() { return onglet_ ? &etats_.de(onglet_) : nullptr; }

void BarreRecherche::disposer(int largeur, int hauteur) {
    const double y = (hauteur - 28) / 2.0;
    double x = 10;
    // The field gives way first when the bar is narrow. At 500 wide it gets 500 - 10 - 136 - 150 =
    // 204, the arrows start at 218 and 250, the count runs from 290 to 440 and the close button
    // sits at 460. From 576 up it keeps its full 280.
    const double champ = std::max(0.0, std::min(kLargeurChamp, largeur - 10.0 - 4 * 34 - kLargeurCompte));
    placer(champ_, {x, y - 1, champ, 30});
    x += champ + 4;
    placer(precedent_, {x, y, 30, 28});
    x += 32;
    placer(suivant_, {x, y, 30, 28});
    x += 30 + 10;
    placer(compte_, {x, y, kLargeurCompte, 28});
    placer(fermer_, {largeur - 40.0, y, 30, 28});
}

void BarreRecherche::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // Children first, so the line is drawn over them, on the bar's last pixel row.
    Plan::snapshot_vfunc(snapshot);
    // A hairline between the bar and the page.
    Gdk::RGBA filet;
    filet.set_rgba(DA::filet.rouge(), DA::filet.vert(), DA::filet.bleu(), 1.0);
    snapshot->append_color(filet, Gdk::Rectangle(0, get_height() - 1, get_width(), 1));
}

void BarreRecherche::montrer(bool visible) {
    // `basculee` marks a real change only: `suivre` and `ouvrir` call this without checking, and
    // listeners hear nothing when the bar stays as it was.
    if (get_visible() == visible) return;
    set_visible(visible);
    basculee.emit();
}

void BarreRecherche::lancer() {
    auto* e = etat();
    if (!e) return;
    const std::string texte = champ_.get_text();
    auto* vue = cible().vue;
    if (vue) ecouterComptes(*vue);  // first: a new view voids what the old one owed
    // This search covers the page now in the view, so a page that came while the tab was behind is
    // caught up with.
    if (const auto it = ecoutes_.find(onglet_); it != ecoutes_.end()) it->second.perimee = false;
    e->saisir(texte);
    if (vue) {
        // An emptied field ends the search in the view, which takes its highlights away, instead
        // of searching for nothing.
        if (texte.empty()) vue->finirRecherche();
        else vue->chercher(texte);
    }
    majCompte();
}

void BarreRecherche::ecouterComptes(VueWeb& vue) {
    auto& e = ecoutes_[onglet_];
    // The address alone does not prove it is the same view: a new one may be allocated where a
    // destroyed one was. The connection settles it, since it ends with the signal it was made on.
    if (e.vue == &vue && e.comptes.connected()) return;
    e.comptes.disconnect();
    e.pages.disconnect();
    e.vue = &vue;
    e.perimee = false;
    if (auto* etat = etats_.trouver(onglet_)) etat->nouvelleVue();
    // The tab is captured by value because `onglet_` may have moved on when the count arrives. It
    // is stored for the tab that searched, and the label changes only if that tab is the one
    // shown.
    e.comptes = vue.correspondances.connect([this, onglet = onglet_](unsigned n) {
        auto* etat = etats_.trouver(onglet);
        if (!etat) return;
        etat->compter(n);
        if (onglet == onglet_) majCompte();
    });
    // The shown tab's new pages are searched as they come (`observer`).
    e.pages = vue.chargementFini.connect([this, onglet = onglet_] {
        if (onglet == onglet_) return;
        if (const auto it = ecoutes_.find(onglet); it != ecoutes_.end()) it->second.perimee = true;
    });
}

// The pointers serve as keys and are only compared, so a tab already destroyed can still be
// dropped here.
void BarreRecherche::garderSeulement(const std::vector<const void*>& onglets) {
    etats_.garderSeulement(onglets);
    for (auto it = ecoutes_.begin(); it != ecoutes_.end();) {
        if (std::find(onglets.begin(), onglets.end(), it->first) != onglets.end()) {
            ++it;
            continue;
        }
        it->second.comptes.disconnect();
        it->second.pages.disconnect();
        it = ecoutes_.erase(it);
    }
}

void BarreRecherche::ouvrir() {
    // First, so that the field, `onglet_` and the state opened below belong to the tab now in
    // front.
    suivre();
    auto* e = etat();
    if (!e) return;
    const bool etaitOuverte = e->ouverte;
    e->ouverte = true;
    montrer(true);
    // The highlights went with the bar: they come back, unless the page's selection brings a
    // new text. Read first: searching moves the page's selection, and out of a text field.
    const bool relancer = !etaitOuverte && !e->texte().empty();
    champ_.grab_focus();
    champ_.select_region(0, -1);
    auto* vue = cible().vue;
    if (!vue) {
        if (relancer) lancer();
        return;
    }
    // The answer may come later, so it carries the tab and the field's text as they were when
    // asked. With "chat" in the field, a selected "Chat" brings no new text and is searched only
    // if the bar had been closed; a selected "chien" replaces it.
    vue->lireSelection(vivant_.garder([this, onglet = onglet_, avant = std::string(champ_.get_text()), relancer](
                                          std::optional<std::string> selection) {
        // Too late once the user typed, the bar closed or another tab came up.
        if (onglet_ != onglet || !ouverte() || champ_.get_text().raw() != avant) return;
        const std::string texte = selection ? texteDeSelection(*selection) : std::string();
        // The match the engine selected is the page's selection too: searching it again would
        // only move on.
        if (!texte.empty() && !memeTexte(texte, avant)) {
            champ_.set_text(texte);  // searched from its change
            champ_.select_region(0, -1);
        } else if (relancer) {
            lancer();
        }
    }));
}

void BarreRecherche::pas(bool enAvant) {
    auto* e = etat();
    if (!e) return;
    // With the bar closed or nothing to look for there is no match to step to, so the command
    // opens the bar instead.
    if (!e->ouverte || e->texte().empty()) {
        ouvrir();
        return;
    }
    if (auto* vue = cible().vue) {
        if (enAvant) vue->chercherSuivant();
        else vue->chercherPrecedent();
        if (enAvant) e->suivant();
        else e->precedent();
    }
    majCompte();
}

void BarreRecherche::suivant() { pas(true); }
void BarreRecherche::precedent() { pas(false); }

void BarreRecherche::fermer() {
    // The text stays in the tab's state: `ouvrir` finds it there and searches it again.
    if (auto* e = etat()) e->ouverte = false;
    if (auto* vue = cible().vue) vue->finirRecherche();
    // Read before hiding, because GTK takes the focus away from a widget that is hidden. The
    // keyboard is handed back only if the bar had it.
    const bool clavier = aLeClavier();
    montrer(false);
    if (clavier) rendreClavier.emit();
}

void BarreRecherche::suivre() {
    const Cible c = cible ? cible() : Cible{};
    // The view is compared as well as the tab: a tab that was unloaded and loaded again comes back
    // with another view.
    if (c.onglet == onglet_ && c.vue == vue_) return;
    onglet_ = c.onglet;
    vue_ = c.vue;
    observer(c.vue);
    auto* e = etat();
    ecriture_ = true;
    champ_.set_text(e ? e->texte() : "");
    ecriture_ = false;
    const bool ouverte = e && e->ouverte;
    montrer(ouverte);
    // The tab's count and place stand while its view and page do; a new view (the tab was
    // unloaded) or a page that came while the tab was behind has neither highlights nor count.
    const auto ecoute = ecoutes_.find(onglet_);
    // `perimee` is read only once `memeVue` holds, which also keeps the end iterator from being
    // dereferenced.
    const bool memeVue = ecoute != ecoutes_.end() && ecoute->second.vue == c.vue && ecoute->second.comptes.connected();
    const bool aJour = memeVue && !ecoute->second.perimee;
    if (ouverte && !e->texte().empty() && !aJour) lancer();
    else majCompte();
}

// Follows the shown view only, replacing the previous connection. Tabs behind are merely marked
// `perimee` by `ecouterComptes`, and `suivre` searches them when they come up.
void BarreRecherche::observer(VueWeb* vue) {
    observation_.disconnect();
    if (!vue) return;
    // A new page in the tab: its matches, if the bar is open over it.
    observation_ = vue->chargementFini.connect([this] {
        if (auto* e = etat(); e && e->ouverte && !e->texte().empty()) lancer();
    });
}

void BarreRecherche::majCompte() {
    auto* e = etat();
    const std::string texte = e ? e->compte() : "";
    compte_.set_text(texte);
    gtk_accessible_update_property(GTK_ACCESSIBLE(compte_.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, texte.c_str(), -1);
    // Only a total of zero gets the "aucun" style; with no tab the label is empty and plain.
    if (e && e->total() == 0u) compte_.add_css_class("aucun");
    else compte_.remove_css_class("aucun");
}

bool BarreRecherche::touche(unsigned touche, Gdk::ModifierType modificateurs) {
    if (!champ_.composition().empty()) return false;  // the input method's keys
    const bool maj = (modificateurs & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType::SHIFT_MASK;
    switch (touche) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
        // Enter goes forward, Shift+Enter back. Returning true stops the key here, before the text
        // field handles it.
        pas(!maj);
        return true;
    case GDK_KEY_Escape:
        fermer();
        return true;
    default:
        return false;
    }
}

}  // namespace sorvenia
