#include "window/fenetre.hpp"

#include <algorithm>

#include <glibmm/main.h>
#include <gtkmm/box.h>

#include "account/synchronisation.hpp"
#include "history/repli_http.hpp"
#include "history/resolution.hpp"
#include "settings/da.hpp"
#include "settings/reglages.hpp"
#include "views/icones.hpp"
#include "vpn/connexion_vpn.hpp"
#include "window/accessible.hpp"
#include "window/style.hpp"

namespace sorvenia {

namespace {

// One row of the toolbar table. The key in `cle` is how the rest of the window finds the button,
// so it must match the strings passed to bouton() and boutons_[...].
struct DefBouton {
    const char* cle;
    const char* symbole;
    const char* bulle;  // tool tip
    // Null when the action is not the model's: construireBarre then connects no generic handler,
    // and the button gets its own afterwards.
    void (Onglets::*action)();
};

// Toolbar buttons, in creation order. The tool tips name the shortcuts as typed here.
const DefBouton kBoutons[] = {
    {"retour", "chevron.left", "Page précédente (Ctrl+[)", &Onglets::retour},
    {"avance", "chevron.right", "Page suivante (Ctrl+])", &Onglets::avance},
    {"recharge", "arrow.clockwise", "Actualiser (Ctrl+R)", &Onglets::recharger},
    {"etoile", "star", "Ajouter à l'accueil", nullptr},  // the window's own: basculerFavori
    {"vpn", "shield", "VPN SORVENIA : éteint", nullptr},  // the relay comes with the VPN
    {"historique", "clock.arrow.circlepath", "Historique (Ctrl+Y)", &Onglets::ouvrirHistorique},
    {"reglages", "gearshape", "Paramètres (Ctrl+,)", &Onglets::ouvrirParametres},
    {"studio", "waveform", "Mode Studio", &Onglets::montrerStudio},
    {"telechargements", "arrow.down.circle", "Téléchargements", nullptr},  // the window's own panel
};

Glib::ustring icone(const char* symbole) { return Glib::ustring(std::string(nomIcone(symbole))); }

TuileOnglet tuile(const Onglet& o, const Onglet* actif) {
    // The browser's own pages keep their symbols, whatever icon the engine remembers.
    return {o.url, o.titre, o.charge, o.decharge, &o == actif, o.vue && o.vue->capture(),
            Fenetre::estInterne(o.url) ? nullptr : o.icone};
}

// A view hidden or removed while it holds the keyboard is kept by GTK (4.8) until the window
// next paints or focuses a shown widget; a second one before that overwrites the first without
// releasing it, which then lives on past its window (tabs opened before the window is shown).
// The keyboard leaves the view first.
void rendreClavier(Gtk::Window& fenetre, Gtk::Widget& vue) {
    auto* focus = fenetre.get_focus();
    if (focus && (focus == &vue || focus->is_ancestor(vue))) fenetre.unset_focus();
}

// A window that is given no memory of the hosts that answer only over HTTP keeps its own.
Services avecRepli(Services services, RepliHttp& propre) {
    if (!services.repli) services.repli = &propre;
    return services;
}

}  // namespace

Fenetre::Fenetre(Fenetres& liste, const std::vector<std::string>& adresses, const Services& services,
                 std::function<void(Onglets&)> remplir)
    : liste_(liste),
      services_(avecRepli(services, repliPropre_)),
      panneau_(champ_, services_.permissions,
               {[this] { zoomer(SensZoom::reel); }, [this](const std::string& hote) { effacerSite(hote); },
                // The keyboard goes back to the page, not to the field the panel hangs from.
                [this] {
                    if (auto* o = onglets_.actif(); o && o->vue) montrerVue(*o->vue);
                }}),
      onglets_(services) {
    poserSymboles(get_display());  // before the toolbar asks for its symbols by name
    teindre();
    add_css_class("sorvenia");
    set_title("SORVENIA");
    set_default_size(1280, 820);
    set_size_request(640, 400);
    // Client-side decorations without a title bar: the tab strip takes its place, and the
    // window's own buttons sit at its left end.
    auto sansTitre = Gtk::make_managed<Gtk::Box>();
    sansTitre->set_visible(false);
    set_titlebar(*sansTitre);
    set_show_menubar(true);  // the application's menu bar, above the tab strip
    set_child(racine_);
    racine_.fond = DA::nuit;
    racine_.avantPlacement = [this](int, int) { disposer(); };
    barre_.fond = DA::fond;
    zone_.fond = DA::nuit;

    racine_.ajouter(zone_);
    racine_.ajouter(bandeau_);
    for (auto* b : {&boutonsFenetre_.fermer(), &boutonsFenetre_.reduire(), &boutonsFenetre_.agrandir()}) {
        racine_.ajouter(*b);  // each on its own: the strip between them still drags the window
    }
    racine_.ajouter(barre_);
    racine_.ajouter(recherche_);
    racine_.ajouter(bulle_);
    racine_.ajouter(suggestions_);  // over everything, the page included
    bulle_.deplacee.connect([this] { racine_.queue_allocate(); });

    bandeau_.lire = [this] { return tuiles(); };
    bandeau_.lireOnglet = [this](std::size_t i) { return tuile(*onglets_.onglets().at(i), onglets_.actif()); };
    bandeau_.activer.connect([this](std::size_t i) {
        if (i < onglets_.onglets().size()) onglets_.activer(*onglets_.onglets()[i]);
    });
    bandeau_.fermer.connect([this](std::size_t i) {
        if (i < onglets_.onglets().size()) onglets_.demanderFermeture(*onglets_.onglets()[i]);
    });
    bandeau_.nouvelOnglet.connect([this] {
        onglets_.nouvelOnglet();
        allerBarreAdresse();  // as Ctrl+T
    });
    // A click on one of its pages' notifications on the desktop.
    permissions_.montrerOnglet = [this](VueWeb& vue) {
        if (auto* o = onglets_.onglet(vue)) onglets_.activer(*o);
        present();
    };

    construireBarre();
    construireRecherche();
    observerOnglets();
    observerZoom();
    if (services_.vpn) services_.vpn->change.connect(sigc::mem_fun(*this, &Fenetre::majVpn));
    majVpn();  // as it stands now: the VPN is the application's
    // The strip shows whether its window is the one in front.
    property_is_active().signal_changed().connect([this] { bandeau_.redessiner(); });
    signal_close_request().connect(
        [this] {
            demanderFermetureFenetre();
            return true;  // freed by us, on the next turn
        },
        false);
    dialogues_.reclame.connect([this](VueWeb& vue) {
        if (auto* o = onglets_.onglet(vue)) onglets_.activer(*o);
    });

    liste_.ajouter(*this);
    observerSynchro();
    observerCommandes();

    if (remplir) {
        remplir(onglets_);
    } else if (!adresses.empty()) {
        for (const auto& a : adresses) onglets_.ouvrir(a);
    } else if (!(services_.reglages.b("ReprendreSession") && onglets_.restaurerSession())) {
        onglets_.ouvrir(accueil);
    }
    if (onglets_.onglets().empty()) onglets_.ouvrir(accueil);
    onglets_.demarrerEntretien();
    if (services_.vpn) services_.vpn->ouvertureFenetre(demandeurVpn());
}

Fenetre::~Fenetre() {
    // Does nothing after a normal close, where fermerFenetre has already called it; it does the
    // work when the window is destroyed without passing through there.
    liberer();
    onglets_.viderCorbeille();  // never inside a handler of theirs: we are freed on idle
}

void Fenetre::construireBarre() {
    for (const auto& d : kBoutons) {
        auto b = std::make_unique<Gtk::Button>();
        b->set_icon_name(icone(d.symbole));
        b->set_tooltip_text(d.bulle);
        b->set_has_frame(false);
        b->set_focus_on_click(false);
        b->add_css_class("sorvenia-bouton");
        etiqueter(*b, d.bulle);
        if (d.action) {
            b->signal_clicked().connect([this, action = d.action] { (onglets_.*action)(); });
        }
        barre_.ajouter(*b);
        boutons_[d.cle] = std::move(b);
    }
    boutons_["studio"]->set_visible(false);
    boutons_["etoile"]->signal_clicked().connect(sigc::mem_fun(*this, &Fenetre::basculerFavori));
    boutons_["vpn"]->signal_clicked().connect(sigc::mem_fun(*this, &Fenetre::basculerVpn));
    construireTelechargements();

    barre_.ajouter(champ_);  // its keys and suggestions: `adresse_`
}

void Fenetre::construireRecherche() {
    // Asked again at each use, so the bar follows the active tab without keeping a pointer to it.
    // An unloaded tab gives a tab with a null view; no active tab gives two nulls.
    recherche_.cible = [this] {
        auto* o = onglets_.actif();
        return BarreRecherche::Cible{o, o ? o->vue.get() : nullptr};
    };
    recherche_.basculee.connect([this] { racine_.queue_allocate(); });
    recherche_.rendreClavier.connect([this] {
        // Reuses montrerVue rather than just focusing the page, so a dialog waiting on that tab
        // gets its turn at the keyboard after the page.
        if (auto* o = onglets_.actif(); o && o->vue) montrerVue(*o->vue);
    });
}

// Gives null for an unknown key. Callers that dereference the result directly rely on the key
// being in kBoutons.
Gtk::Button* Fenetre::bouton(const std::string& cle) const {
    const auto it = boutons_.find(cle);
    return it == boutons_.end() ? nullptr : it->second.get();
}

std::string Fenetre::resoudre(const std::string& texte) const {
    return sorvenia::resoudreSaisie(texte, services_.reglages, *services_.repli);
}

// Navigates the view that asked, which may belong to a tab other than the active one.
void Fenetre::ouvrirTexte(VueWeb& vue, const std::string& texte) { onglets_.naviguer(vue, resoudre(texte)); }

std::vector<TuileOnglet> Fenetre::tuiles() const {
    std::vector<TuileOnglet> t;
    for (const auto& o : onglets_.onglets()) t.push_back(tuile(*o, onglets_.actif()));
    return t;
}

// --- Web views in the page area ---

void Fenetre::retirerVue(VueWeb& vue) {
    dialogues_.oublier(vue);  // the tab goes: what its page asked is answered
    permissions_.oublier(vue);
    if (auto* w = vue.widget()) {
        rendreClavier(*this, *w);
        zone_.retirer(*w);
    }
}

void Fenetre::montrerVue(VueWeb& vue) {
    if (auto* w = vue.widget()) {
        w->set_visible(true);
        w->grab_focus();
    }
    dialogues_.activer(&vue);  // its dialog, if any, shows and takes the keyboard
    permissions_.activer(&vue);
    recherche_.suivre();       // a new view for the shown tab
}

void Fenetre::cacherVue(VueWeb& vue) {
    if (auto* w = vue.widget()) {
        rendreClavier(*this, *w);
        w->set_visible(false);
    }
    dialogues_.desactiver(vue);
    permissions_.desactiver(vue);
}

void Fenetre::observerOnglets() {
    // The model is ours and goes before our widgets: these connections never outlive us.
    onglets_.change.connect(sigc::mem_fun(*this, &Fenetre::ongletChange));
    onglets_.vueCreee.connect(sigc::mem_fun(*this, &Fenetre::placerVue));
    onglets_.vueRetiree.connect(sigc::mem_fun(*this, &Fenetre::retirerVue));
    onglets_.vueMontree.connect(sigc::mem_fun(*this, &Fenetre::montrerVue));
    onglets_.vueCachee.connect(sigc::mem_fun(*this, &Fenetre::cacherVue));
    onglets_.studioChange.connect(sigc::mem_fun(*this, &Fenetre::majStudio));
    onglets_.notice.connect([this](const std::string& m) { bulle_.montrer(m); });
    onglets_.noticeAction.connect([this](const std::string& m, const std::string& titre, std::function<void()> action) {
        bulle_.montrer(m, titre, std::move(action));
    });
    onglets_.etatPages.connect(sigc::mem_fun(*this, &Fenetre::envoyerEtatAuxPagesInternes));
    onglets_.vide.connect(sigc::mem_fun(*this, &Fenetre::fermerFenetre));
    // A link opened in a new window (Shift+click): in front of this one.
    onglets_.fenetreDemandee.connect([this](const std::string& adresse) {
        auto& f = liste_.creer({adresse}, services_);
        // Joined to the application before being presented: GTK keeps an application running while
        // it has windows, and fermerFenetre undoes this with remove_window.
        if (auto app = get_application()) app->add_window(f);
        f.present();
    });
}

void Fenetre::observerSynchro() {
    // The synchronisation outlives the windows: the connection goes with this window.
    if (services_.synchro) services_.synchro->change.connect(sigc::mem_fun(*this, &Fenetre::synchroChange));
}

void Fenetre::synchroChange(const Synchronisation::Changement& changement) {
    if (fermee_) return;  // closed, waiting to be freed: shows nothing
    if (changement.accent) toutRedessiner();
    envoyerEtatAuxPagesInternes();
}

void Fenetre::ongletChange(const ModificationOnglets& m) {
    using Genre = ModificationOnglets::Genre;
    switch (m.genre) {
        case Genre::insere: bandeau_.insererOnglet(m.index); break;
        case Genre::retire: {
            bandeau_.retirerOnglet(m.index);
            std::vector<const void*> restants;
            for (const auto& o : onglets_.onglets()) restants.push_back(o.get());
            recherche_.garderSeulement(restants);
            break;
        }
        case Genre::deplace: bandeau_.deplacerOnglet(m.index, m.vers); break;
        case Genre::active:
            bandeau_.activerOnglet(m.index);
            afficher();
            recherche_.suivre();
            break;
        case Genre::modifie:
            if (m.visibleDansLeBandeau()) bandeau_.redessinerOnglet(m.index);
            if (m.aspect == ModificationOnglets::Aspect::icone && m.index < onglets_.onglets().size()) {
                const Onglet& o = *onglets_.onglets()[m.index];
                // Only an icon: the engine drops the old page's as the next one comes, which
                // says nothing of the old page.
                if (o.icone && !estInterne(o.url)) adresse_.apprendreIcone(o.url, o.icone);
            }
            if (m.index < onglets_.onglets().size() && onglets_.onglets()[m.index].get() == onglets_.actif()) {
                afficher();
            }
            break;
    }
}

void Fenetre::placerVue(VueWeb& vue) {
    if (auto* w = vue.widget()) {
        w->set_visible(false);
        zone_.ajouter(*w);
    }
    ecouterMolette(vue);
    dialogues_.suivre(vue);
    permissions_.suivre(vue);
    // The tab shows that its page films, records or shares the screen, and so does the field
    // while it is the tab shown.
    vue.captureChange.connect([this, v = &vue] {
        bandeau_.redessiner();
        if (auto* o = onglets_.actif(); o && o->vue.get() == v) afficher();
    });
    vue.desactivationVpn.connect([this] {
        if (services_.vpn) services_.vpn->eteindre(demandeurVpn());
    });
    suivreMenuContextuel(vue);
}

// --- Layout and refresh ---

void Fenetre::disposer() {
    const int W = racine_.get_width(), H = racine_.get_height();
    auto visible = [this](const char* cle) {
        auto* b = bouton(cle);
        return b && b->get_visible();
    };
    const auto d = sorvenia::disposer(W, H, {.reglages = visible("reglages"),
                                             .historique = visible("historique"),
                                             .vpn = visible("vpn"),
                                             .studio = visible("studio"),
                                             .etoile = visible("etoile"),
                                             .telechargements = visible("telechargements")});
    racine_.placer(bandeau_, d.bandeau);
    racine_.placer(boutonsFenetre_.fermer(), d.fermer);
    racine_.placer(boutonsFenetre_.reduire(), d.reduire);
    racine_.placer(boutonsFenetre_.agrandir(), d.agrandir);
    racine_.placer(barre_, d.barre);
    Cadre zone = d.zone;
    if (recherche_.get_visible()) racine_.placer(recherche_, reserverBarreRecherche(zone));
    racine_.placer(zone_, zone);
    barre_.placer(*bouton("retour"), d.retour);
    barre_.placer(*bouton("avance"), d.avance);
    barre_.placer(*bouton("recharge"), d.recharge);
    const std::pair<const char*, const std::optional<Cadre>*> droits[] = {
        {"reglages", &d.reglages}, {"historique", &d.historique}, {"vpn", &d.vpn},
        {"studio", &d.studio},     {"etoile", &d.etoile}, {"telechargements", &d.telechargements}};
    for (const auto& [cle, cadre] : droits) {
        if (*cadre) barre_.placer(*bouton(cle), **cadre);
    }
    // Narrower than the field can be drawn: hidden rather than overflowing the buttons.
    champ_.set_child_visible(d.champ.largeur >= 24);
    barre_.placer(champ_, d.champ);
    bulle_.placer({0, 0, static_cast<double>(W), static_cast<double>(H)});
    const auto& b = bulle_.cadre();
    racine_.placer(bulle_, {b.x, b.y, b.largeur, b.hauteur});
    adresse_.placer();
    bandeau_.redessiner();
}

bool Fenetre::champEnEdition() {
    auto* focus = get_focus();
    // In GTK 4 the keyboard focus of a text field sits on an inner text widget, so comparing with
    // the field alone would miss it.
    return focus && (focus == &champ_ || focus->is_ancestor(champ_));
}

void Fenetre::teinter(Gtk::Button& b, const char* teinte) {
    // All the known tints come off first, so that one at most applies; a null tint leaves the
    // button plain. A new tint class has to join this list, or it would stay on beside the next
    // one.
    for (const char* c : {"eteint", "braise-claire", "braise", "cendre"}) b.remove_css_class(c);
    if (teinte) b.add_css_class(teinte);
}

void Fenetre::afficher() {
    auto* o = onglets_.actif();
    VueWeb* vue = o ? o->vue.get() : nullptr;
    const bool recul = vue && vue->peutReculer();
    const bool avant = vue && vue->peutAvancer();
    bouton("retour")->set_sensitive(recul);
    teinter(*bouton("retour"), recul ? nullptr : "eteint");
    bouton("avance")->set_sensitive(avant);
    teinter(*bouton("avance"), avant ? nullptr : "eteint");
    bouton("recharge")->set_icon_name(icone(o && o->charge ? "xmark" : "arrow.clockwise"));
    etiqueter(*bouton("recharge"), "Actualiser");

    const bool interne = !o || o->url.empty() || estInterne(o->url);
    if (!champEnEdition()) champ_.set_text(interne ? "" : o->url);
    const std::string titre = interne ? "SORVENIA" : o->titre;
    if (get_title().raw() != titre) {
        set_title(titre);
        liste_.change.emit();
    }
    majEtoile();
    majZoom();
    // Nothing over our own pages, whose field is empty.
    champ_.montrerSecurite(interne || !vue ? Securite::aucune : vue->securite(), !interne && vue && vue->capture());
}

void Fenetre::teindre() {
    const Teintes t = DA::teintes(services_.reglages);
    majStyle(t);
    bandeau_.teintes = bulle_.teintes = champ_.teintes = suggestions_.teintes = t;
    if (anneau_) anneau_->teintes = t;
}

void Fenetre::toutRedessiner() {
    teindre();
    bandeau_.redessiner();
    champ_.queue_draw();
    bulle_.queue_draw();
    suggestions_.queue_draw();
    // The toolbar has no drawing of its own to queue: its tints and icons are set again here.
    afficher();
}

void Fenetre::majStudio() {
    auto* b = bouton("studio");
    b->set_visible(onglets_.studioActif());
    teinter(*b, "braise-claire");
    racine_.queue_allocate();
}

// --- Address field ---

void Fenetre::allerBarreAdresse() {
    champ_.grab_focus();
    champ_.select_region(0, -1);
}

void Fenetre::editer(Edition edition) {
    // The focused text widget does the editing through GTK's built-in actions, looked up by name.
    // Each Edition value needs an entry in the map, since at() throws for a missing one.
    if (champEnEdition() || recherche_.aLeClavier()) {
        static const std::map<Edition, const char*> actions{
            {Edition::annuler, "text.undo"},        {Edition::retablir, "text.redo"},
            {Edition::couper, "clipboard.cut"},     {Edition::copier, "clipboard.copy"},
            {Edition::coller, "clipboard.paste"},   {Edition::toutSelectionner, "selection.select-all"}};
        if (auto* texte = get_focus()) texte->activate_action(actions.at(edition));
        return;
    }
    // With no active tab, or one whose view is unloaded, the command has no effect.
    if (auto* o = onglets_.actif(); o && o->vue) o->vue->editer(edition);
}

// --- Closing ---

void Fenetre::fermerFenetre() {
    if (fermee_) return;
    // The snapshot and the session are taken while the tabs still have their views; liberer
    // releases them just below.
    if (services_.fermes) services_.fermes->empiler(onglets_.instantaneFenetre());
    onglets_.sauverSession();
    liberer();
    set_visible(false);
    if (auto app = get_application()) app->remove_window(*this);
    // Last, because the list takes charge of freeing this window. The object outlives the call, so
    // the handler that led here can still return.
    liste_.jeter(*this);
}

void Fenetre::liberer() {
    if (fermee_) return;
    fermee_ = true;
    onglets_.arreterEntretien();
    dialogues_.toutAnnuler();
    permissions_.toutRefuser();
    onglets_.libererVues();  // freed on the next turn: we may be in a view's own notice
    liste_.retirer(*this);
    vivant_.mourir();
    if (services_.vpn) services_.vpn->oublierPartis();  // an answer only this window awaited
}

}  // namespace sorvenia
