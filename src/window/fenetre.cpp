#include "window/fenetre.hpp"

#include <algorithm>

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/eventcontrollerkey.h>

#include "history/resolution.hpp"
#include "settings/da.hpp"
#include "settings/reglages.hpp"
#include "views/icones.hpp"
#include "window/style.hpp"

namespace sorvenia {

namespace {

struct DefBouton {
    const char* cle;
    const char* symbole;
    const char* bulle;  // tool tip
    void (Fenetre::*action)();
};

// Toolbar buttons, in creation order. The tool tips name the shortcuts as typed here.
const DefBouton kBoutons[] = {
    {"retour", "chevron.left", "Page précédente (Ctrl+[)", &Fenetre::retour},
    {"avance", "chevron.right", "Page suivante (Ctrl+])", &Fenetre::avance},
    {"recharge", "arrow.clockwise", "Actualiser (Ctrl+R)", &Fenetre::recharger},
    {"etoile", "star", "Ajouter à l'accueil", nullptr},
    {"vpn", "shield", "VPN SORVENIA : éteint", nullptr},
    {"historique", "clock.arrow.circlepath", "Historique (Ctrl+Y)", &Fenetre::ouvrirHistorique},
    {"reglages", "gearshape", "Paramètres (Ctrl+,)", &Fenetre::ouvrirParametres},
    {"studio", "waveform", "Mode Studio", &Fenetre::montrerStudio},
};

std::vector<Fenetre*>& liste() {
    static std::vector<Fenetre*> fenetres;
    return fenetres;
}

// Open windows are owned here; closed ones wait in the bin until the next idle turn, since
// a window is often closed from one of its own handlers.
std::vector<std::unique_ptr<Fenetre>>& proprietaires() {
    static std::vector<std::unique_ptr<Fenetre>> p;
    return p;
}
std::vector<std::unique_ptr<Fenetre>>& corbeille() {
    static std::vector<std::unique_ptr<Fenetre>> c;
    return c;
}

Glib::ustring icone(const char* symbole) { return Glib::ustring(std::string(nomIcone(symbole))); }

// What a screen reader says for a button that shows only an icon.
void etiqueter(Gtk::Widget& w, const std::string& texte) {
    gtk_accessible_update_property(GTK_ACCESSIBLE(w.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                   texte.c_str(), -1);
}

// The trimming of typed text: spaces and tabs at both ends.
bool blanc(const std::string& texte) {
    return texte.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

Fenetre& Fenetre::creer(const std::vector<std::string>& adresses, const Services& services) {
    auto fenetre = std::unique_ptr<Fenetre>(new Fenetre(adresses, services));
    auto& f = *fenetre;
    proprietaires().push_back(std::move(fenetre));
    return f;
}

const std::vector<Fenetre*>& Fenetre::toutes() { return liste(); }

sigc::signal<void()>& Fenetre::listeChangee() {
    static sigc::signal<void()> signal;
    return signal;
}

void Fenetre::viderCorbeille() { corbeille().clear(); }

void Fenetre::detruireToutes() {
    auto toutes = std::move(proprietaires());
    proprietaires().clear();
    toutes.clear();
    viderCorbeille();
}

Fenetre::Fenetre(const std::vector<std::string>& adresses, const Services& services)
    : services_(services), onglets_(*this, services) {
    majStyle();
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
    racine_.ajouter(controles_);
    racine_.ajouter(barre_);
    racine_.ajouter(bulle_);
    controles_.set_decoration_layout("close,minimize,maximize:");
    controles_.set_valign(Gtk::Align::CENTER);
    bulle_.deplacee.connect([this] { racine_.queue_allocate(); });

    bandeau_.lire = [this] { return tuiles(); };
    bandeau_.activer.connect([this](std::size_t i) {
        if (i < onglets_.onglets().size()) activer(*onglets_.onglets()[i]);
    });
    bandeau_.fermer.connect([this](std::size_t i) {
        if (i < onglets_.onglets().size()) fermer(*onglets_.onglets()[i]);
    });
    bandeau_.nouvelOnglet.connect([this] { nouvelOnglet(); });

    construireBarre();
    // The strip shows whether its window is the one in front.
    property_is_active().signal_changed().connect([this] { bandeau_.redessiner(); });
    signal_close_request().connect(
        [this] {
            fermerFenetre();
            return true;  // freed by us, on the next turn
        },
        false);

    liste().push_back(this);
    listeChangee().emit();

    if (!adresses.empty()) {
        for (const auto& a : adresses) ouvrir(a);
    } else if (!(services_.reglages.b("ReprendreSession") && onglets_.restaurerSession())) {
        ouvrir(accueil);
    }
    onglets_.demarrerEntretien();
}

Fenetre::~Fenetre() {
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
            b->signal_clicked().connect([this, action = d.action] { (this->*action)(); });
        }
        barre_.ajouter(*b);
        boutons_[d.cle] = std::move(b);
    }
    boutons_["studio"]->set_visible(false);

    champ_.add_css_class("sorvenia-champ");
    champ_.set_placeholder_text("Rechercher sur le web ou saisir une adresse");
    champ_.set_width_chars(0);
    champ_.set_has_frame(false);
    champ_.signal_activate().connect(sigc::mem_fun(*this, &Fenetre::validerChamp));
    auto touches = Gtk::EventControllerKey::create();
    touches->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);  // before the text takes it
    touches->signal_key_pressed().connect(
        [this](guint touche, guint, Gdk::ModifierType) {
            if (touche != GDK_KEY_Escape) return false;
            abandonnerChamp();
            return true;
        },
        false);
    champ_.add_controller(touches);
    barre_.ajouter(champ_);
}

Gtk::Button* Fenetre::bouton(const std::string& cle) const {
    const auto it = boutons_.find(cle);
    return it == boutons_.end() ? nullptr : it->second.get();
}

std::string Fenetre::resoudre(const std::string& texte) const {
    return sorvenia::resoudre(texte, services_.reglages);
}

void Fenetre::ouvrirTexte(VueWeb& vue, const std::string& texte) { naviguer(vue, resoudre(texte)); }

void Fenetre::commande(VueWeb&, const nlohmann::json&) {
    // The internal pages' commands are not handled yet: a command changes nothing.
}

std::vector<TuileOnglet> Fenetre::tuiles() const {
    std::vector<TuileOnglet> t;
    for (const auto& o : onglets_.onglets()) {
        t.push_back({o->url, o->titre, o->charge, o->decharge, o.get() == onglets_.actif()});
    }
    return t;
}

// --- Web views in the page area ---

void Fenetre::placerVue(VueWeb& vue) {
    if (auto* w = vue.widget()) {
        w->set_visible(false);
        zone_.ajouter(*w);
    }
}

void Fenetre::retirerVue(VueWeb& vue) {
    if (auto* w = vue.widget()) zone_.retirer(*w);
}

void Fenetre::montrerVue(VueWeb& vue) {
    if (auto* w = vue.widget()) {
        w->set_visible(true);
        w->grab_focus();
    }
}

void Fenetre::cacherVue(VueWeb& vue) {
    if (auto* w = vue.widget()) w->set_visible(false);
}

void Fenetre::brancherVue(VueWeb& vue) {
    // Connected to the view's own signals: they go with the view, and `this` outlives it.
    vue.alerte.connect([this](const std::string& m, std::function<void()> fin) {
        dialogues_.alerte(m, std::move(fin));
    });
    vue.confirmation.connect([this](const std::string& m, std::function<void(bool)> fin) {
        dialogues_.confirmation(m, std::move(fin));
    });
    vue.choixFichiers.connect(
        [this](DemandeFichiers d, std::function<void(std::optional<std::vector<std::string>>)> fin) {
            dialogues_.fichiers(d, std::move(fin));
        });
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
                                             .etoile = visible("etoile")});
    racine_.placer(bandeau_, d.bandeau);
    racine_.placer(controles_, {0, 0, 80, d.bandeau.hauteur});
    racine_.placer(barre_, d.barre);
    racine_.placer(zone_, d.zone);
    barre_.placer(*bouton("retour"), d.retour);
    barre_.placer(*bouton("avance"), d.avance);
    barre_.placer(*bouton("recharge"), d.recharge);
    const std::pair<const char*, const std::optional<Cadre>*> droits[] = {
        {"reglages", &d.reglages}, {"historique", &d.historique}, {"vpn", &d.vpn},
        {"studio", &d.studio},     {"etoile", &d.etoile}};
    for (const auto& [cle, cadre] : droits) {
        if (*cadre) barre_.placer(*bouton(cle), **cadre);
    }
    // Narrower than the field can be drawn: hidden rather than overflowing the buttons.
    champ_.set_child_visible(d.champ.largeur >= 24);
    barre_.placer(champ_, d.champ);
    bulle_.placer({0, 0, static_cast<double>(W), static_cast<double>(H)});
    const auto& b = bulle_.cadre();
    racine_.placer(bulle_, {b.x, b.y, b.largeur, b.hauteur});
    bandeau_.redessiner();
}

bool Fenetre::champEnEdition() {
    auto* focus = get_focus();
    return focus && (focus == &champ_ || focus->is_ancestor(champ_));
}

void Fenetre::teinter(Gtk::Button& b, const char* teinte) {
    for (const char* c : {"eteint", "braise-claire"}) b.remove_css_class(c);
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
        listeChangee().emit();
    }
    bandeau_.redessiner();
}

void Fenetre::toutRedessiner() {
    majStyle();
    bandeau_.redessiner();
    champ_.queue_draw();
    bulle_.queue_draw();
    afficher();
}

void Fenetre::majStudio() {
    auto* b = bouton("studio");
    b->set_visible(onglets_.studioActif());
    teinter(*b, "braise-claire");
    racine_.queue_allocate();
}

// --- Address field ---

void Fenetre::validerChamp() {
    const std::string texte = champ_.get_text();
    const std::string cible = resoudre(texte);
    auto* o = onglets_.actif();
    if (blanc(texte) || !o || !o->vue) return;
    naviguer(*o->vue, cible);
    montrerVue(*o->vue);
}

void Fenetre::abandonnerChamp() {
    if (auto* o = onglets_.actif(); o && o->vue) {
        montrerVue(*o->vue);
    } else {
        set_focus(bandeau_);
    }
    afficher();
}

void Fenetre::allerBarreAdresse() {
    champ_.grab_focus();
    champ_.select_region(0, -1);
}

void Fenetre::editer(Edition edition) {
    if (champEnEdition()) {
        static const std::map<Edition, const char*> actions{
            {Edition::annuler, "text.undo"},        {Edition::retablir, "text.redo"},
            {Edition::couper, "clipboard.cut"},     {Edition::copier, "clipboard.copy"},
            {Edition::coller, "clipboard.paste"},   {Edition::toutSelectionner, "selection.select-all"}};
        if (auto* texte = get_focus()) texte->activate_action(actions.at(edition));
        return;
    }
    if (auto* o = onglets_.actif(); o && o->vue) o->vue->editer(edition);
}

// --- Closing ---

void Fenetre::fermerFenetre() {
    if (fermee_) return;
    onglets_.sauverSession();
    liberer();
    set_visible(false);
    if (auto app = get_application()) app->remove_window(*this);
    auto& p = proprietaires();
    const auto it = std::find_if(p.begin(), p.end(), [this](const auto& f) { return f.get() == this; });
    if (it != p.end()) {
        corbeille().push_back(std::move(*it));
        p.erase(it);
        Glib::signal_idle().connect_once([] { viderCorbeille(); });
    }
}

void Fenetre::liberer() {
    if (fermee_) return;
    fermee_ = true;
    onglets_.arreterEntretien();
    onglets_.libererVues();  // freed on the next turn: we may be in a view's own notice
    auto& l = liste();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    listeChangee().emit();
}

}  // namespace sorvenia
