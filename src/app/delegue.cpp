/*
 * Runs the browser as a GTK application, turning GIO's signals and the app's actions into work on
 * windows, tabs and shared services. Startup makes the engine and the menus; then the first
 * activation, open or command line with addresses reaches terminerLancement, which sets pret_.
 * Until then addresses wait in liensEnAttente_; afterwards ouvrirResolues opens them at once.
 * Windows are created by fenetres_ with the bundle from services(), and montrer attaches them to
 * the application. Window commands go to the one active() picks, null when there is none. Quitting
 * has two stages: demanderQuitter may ask, quitter only saves and tears down.
 */
#include "app/delegue.hpp"

#include <algorithm>

#include <giomm/applicationcommandline.h>
#include <giomm/simpleaction.h>
#include <gtkmm/settings.h>

#include "app/logique/arguments.hpp"
#include "app/menu.hpp"
#include "app/raccourcis.hpp"
#include "history/repli_http.hpp"
#include "history/resolution.hpp"
#include "interfaces/trace.hpp"
#include "settings/reglages.hpp"
#include "window/fenetre.hpp"
#include "window/fichiers_bureau.hpp"
#include "window/logique/departs.hpp"
#include "window/logique/liste_telechargements.hpp"
#include "window/logique/texte_telechargements.hpp"

namespace sorvenia {

namespace {
// Counted from the end of the launch, which makes a check of its own: over 24 hours that is the
// first check plus four more.
constexpr std::chrono::hours kPeriodeMisesAJour{6};

// gtkmm's Application::get_active_window() takes a reference that nothing gives back: every
// window it ever returned would stay in memory after its closing, with its pages' views.
Gtk::Window* fenetreActive(Gtk::Application& application) {
    // GTK keeps ownership of the window it returns, and false tells wrap() to take no reference of
    // its own. The result is null when no window is active, so callers test it.
    return Glib::wrap(gtk_application_get_active_window(application.gobj()), false);
}
}

// Only wires things together: the engine and the menus wait for the startup signal, the first
// window for the end of the launch.
Delegue::Delegue(Glib::RefPtr<Gtk::Application> application, Lancement lancement)
    : application_(std::move(application)),
      lancement_(std::move(lancement)),
      studio_(lancement_.applications, lancement_.horloge),
      vpn_(lancement_.reglages, lancement_.horloge, lancement_.compte, lancement_.relais),
      synchro_(lancement_.horloge, lancement_.compte, lancement_.reglages),
      commandes_({lancement_.reglages, lancement_.historique, lancement_.horloge, lancement_.fichiers,
                  lancement_.pages, &vpn_, &synchro_, lancement_.permissions, &fermes_}),
      fermes_(lancement_.horloge) {
    // GLib would turn every argument without a scheme into a file; we read them ourselves.
    application_->set_flags(application_->get_flags() | Gio::Application::Flags::HANDLES_COMMAND_LINE);
    // false puts our handler ahead of the class's default one, which would otherwise answer in its
    // place.
    application_->signal_command_line().connect(sigc::mem_fun(*this, &Delegue::ligneDeCommande), false);
    application_->signal_startup().connect(sigc::mem_fun(*this, &Delegue::demarrer));
    // The first activation ends the launch. Later ones, such as a second launch without any
    // address, bring a window forward, or open one if none is left.
    application_->signal_activate().connect(suivi([this] {
        if (!pret_) {
            terminerLancement();
        } else if (auto* f = active()) {
            montrer(*f);
        } else {
            nouvelleFenetre();
        }
    }));
    application_->signal_open().connect(
        suivi([this](const Gio::Application::type_vec_files& fichiers, const Glib::ustring&) {
            std::vector<std::string> adresses;
            for (const auto& f : fichiers) adresses.push_back(f->get_uri());
            // Must come before terminerLancement: while pret_ is false this only fills
            // liensEnAttente_, which the first window then takes. The other way round, that window
            // would open without the addresses and they would be added to it as extra tabs.
            ouvrirAdresses(adresses);
            if (!pret_) terminerLancement();  // launched by an address: it waited until now
        }));
    application_->signal_shutdown().connect(sigc::mem_fun(*this, &Delegue::quitter));
    // A pulled accent is in the settings already; the pages' scripts carry it too. Each window
    // redraws itself.
    synchro_.change.connect([this](Synchronisation::Changement changement) {
        if (changement.accent && lancement_.pages.majScripts) lancement_.pages.majScripts();
    });
    fenetres_.change.connect(sigc::mem_fun(*this, &Delegue::majListeFenetres));
    fermes_.change.connect(sigc::mem_fun(*this, &Delegue::majRouvrir));
    // The last browser window gone, the application ends, even with its about box open.
    fenetres_.change.connect([this] {
        // The list is also empty before the first window exists; pret_ keeps that from being taken
        // for the end of the application.
        if (pret_ && fenetres_.vide()) application_->quit();
    });
}

Delegue::~Delegue() = default;

// GIO emits startup in the primary instance only, ahead of its first activation or command line,
// so the engine and the menus are there when terminerLancement makes the first window.
void Delegue::demarrer() {
    trace::marque("application enregistrée");
    if (auto reglagesGtk = Gtk::Settings::get_default()) {
        reglagesGtk->property_gtk_application_prefer_dark_theme() = true;
    }
    fabrique_ = &lancement_.moteur(fenetres_);
    trace::marque("moteur créé");
    construireMenu();
    trace::marque("menus construits");
    if (lancement_.nettoyerMiseAJour) lancement_.nettoyerMiseAJour();
    // Only the instance that runs: a second launch, which hands its addresses over, must not
    // take the first one's downloads for leftovers.
    if (lancement_.telechargements) lancement_.telechargements->reprendre();
    // With the VPN on, the first pages already go through the saved relay; the first window
    // then asks the service again.
    vpn_.reprendre();
}

// Called by whichever comes first of an activation, an open signal and a command line with
// addresses; the test on pret_ makes any later call return at once.
void Delegue::terminerLancement() {
    if (pret_) return;
    // Set before the window is made: from here on ouvrirResolues opens addresses instead of
    // queueing them, and an empty window list ends the application.
    pret_ = true;
    trace::marque("première fenêtre : début");
    synchro_.demarrer();
    // With several addresses the shown one, the last, comes first; the others load after it.
    std::vector<std::string> autres;
    // With A, B and C waiting, autres takes A and B and the window opens on C. With a single
    // address autres stays empty; with none, the empty list itself goes to fenetreAvec.
    if (liensEnAttente_.size() > 1) autres.assign(liensEnAttente_.begin(), liensEnAttente_.end() - 1);
    Fenetre& premiere = fenetreAvec(liensEnAttente_.empty() ? liensEnAttente_ : std::vector{liensEnAttente_.back()});
    if (!autres.empty()) premiere.onglets().ouvrirEnAttente(autres, 0);
    trace::marque("première fenêtre : montrée");
    if (lancement_.premierePageChargee) {
        auto& onglets = premiere.onglets();
        // A load seen to start (it may have before this), then to end, loaded or failed.
        bool enCours = false;
        for (const auto& o : onglets.onglets()) enCours = enCours || o->charge;
        premierePage_ = onglets.change.connect([this, &onglets, commencee = enCours](const ModificationOnglets& m) mutable {
            if (m.genre != ModificationOnglets::Genre::modifie || m.aspect != ModificationOnglets::Aspect::chargement) return;
            if (m.index >= onglets.onglets().size()) return;
            if (onglets.onglets()[m.index]->charge) {
                commencee = true;
                return;
            }
            // A tab reported as not loading before any load was seen is not the end of one, so it
            // is ignored.
            if (!commencee) return;
            // Disconnected before the callback, so that the loads that follow do not report a
            // first page again.
            premierePage_.disconnect();
            trace::marque("première page chargée");
            lancement_.premierePageChargee();
        });
    }
    liensEnAttente_.clear();
    if (lancement_.reglages.b("MisesAJour") && lancement_.chercherMiseAJour) {
        lancement_.chercherMiseAJour();
    }
    // Runs as long as the application; the setting is read at each firing.
    misesAJour_ = lancement_.horloge.chaque(kPeriodeMisesAJour, [this] {
        if (lancement_.reglages.b("MisesAJour") && lancement_.chercherMiseAJour) {
            lancement_.chercherMiseAJour();
        }
    });
}

// Runs in the primary instance, for its own launch and for later ones handed over to it. The value
// returned becomes the exit status of the process that was launched, so 0 tells it all went well.
int Delegue::ligneDeCommande(const Glib::RefPtr<Gio::ApplicationCommandLine>& ligne) {
    int n = 0;
    // The array belongs to the caller; the unique_ptr gives it back through g_strfreev on both
    // returns below.
    const std::unique_ptr<gchar*, decltype(&g_strfreev)> arguments(
        g_application_command_line_get_arguments(ligne->gobj(), &n), &g_strfreev);
    // The folder of the process that was launched, which may differ from ours when a second launch
    // hands its arguments over. GLib can give null here, replaced by an empty string below.
    const gchar* dossier = g_application_command_line_get_cwd(ligne->gobj());
    std::vector<std::string> adresses;
    for (int i = 1; i < n; ++i) {  // after the program's name
        if (auto a = adresseArgument(arguments.get()[i], dossier ? dossier : "", lancement_.reglages, repli())) {
            adresses.push_back(std::move(*a));
        }
    }
    // Arguments that give no address were skipped above. If nothing is left, the launch counts as
    // a plain activation, which opens the first window or brings one forward.
    if (adresses.empty()) {
        application_->activate();
        return 0;
    }
    // adresseArgument has done the resolving, so these skip ouvrirAdresses, which would put them
    // through resoudreSaisie as well.
    ouvrirResolues(adresses);
    if (!pret_) terminerLancement();  // launched with addresses: they waited until now
    return 0;
}

// For addresses as they arrive: each is resolved like typed text, then joins the same path as
// those of the command line.
void Delegue::ouvrirAdresses(const std::vector<std::string>& adresses) {
    std::vector<std::string> resolues;
    for (const auto& a : adresses) resolues.push_back(resoudreSaisie(a, lancement_.reglages, repli()));
    ouvrirResolues(resolues);
}

// Expects resolved addresses. They are queued before the end of the launch, given together to a
// new window when none is open, or else opened one by one, in order, as tabs of an existing
// window.
void Delegue::ouvrirResolues(const std::vector<std::string>& adresses) {
    if (!pret_) {
        liensEnAttente_.insert(liensEnAttente_.end(), adresses.begin(), adresses.end());
        return;
    }
    if (fenetres_.vide()) {
        fenetreAvec(adresses);
        return;
    }
    // The oldest window, not necessarily the one in front.
    Fenetre& f = *fenetres_.toutes().front();
    for (const auto& a : adresses) f.onglets().ouvrir(a);
    montrer(f);
}

// Runs on GIO's shutdown signal, too late to ask anything. The order matters: the update timer and
// the synchronisation stop first, the sessions are saved while the windows still exist, and the
// windows are destroyed last.
void Delegue::quitter() {
    misesAJour_.reset();
    synchro_.arreter();
    // Each save replaces the last: the newest window's tabs are the ones that come back.
    const auto fenetres = fenetres_.toutes();
    for (auto* f : fenetres) f->onglets().sauverSession();
    if (lancement_.remplacerMiseAJour) lancement_.remplacerMiseAJour();
    // Downloads still running stop here, their partial files removed.
    if (lancement_.telechargements) lancement_.telechargements->toutArreter();
    fenetres_.detruireToutes();
}

// Asks the tabs of all windows together whether leaving would lose something, then shows at most
// one question. The answer comes through a callback, so this returns before anything is decided.
void Delegue::demanderQuitter() {
    // One round at a time: asking to quit again while the tabs have not answered does nothing.
    if (sondageQuitter_) return;
    std::vector<std::shared_ptr<Onglet>> onglets;
    for (auto* f : fenetres_.toutes()) {
        const auto& siens = f->onglets().onglets();
        onglets.insert(onglets.end(), siens.begin(), siens.end());
    }
    sondageQuitter_ = true;
    sonderDeparts(onglets, suivi([this](std::vector<std::weak_ptr<Onglet>> retenants) {
        // Cleared before any question is shown, so that someone who declines can ask to quit again
        // later.
        sondageQuitter_ = false;
        auto quitter = suivi([this] { application_->quit(); });
        // Downloads running would be cancelled: said in the same question, or on its own.
        const std::size_t enCours = lancement_.telechargements ? lancement_.telechargements->enCours() : 0;
        const std::string ajout = enCours ? texteTelechargementsEnCours(enCours) : std::string();
        for (auto* f : fenetres_.toutes()) {
            // A true return means this window has taken charge of the question and holds the
            // quitter action, so the loop must stop there; false passes on to the next window.
            if (f->confirmerDepart(retenants, "Quitter SORVENIA ?", "Quitter", quitter, ajout)) return;
        }
        if (enCours) {
            if (auto* f = active(); f && f->confirmerTelechargements("Quitter SORVENIA ?", ajout, "Quitter", quitter)) {
                return;
            }
        }
        // Reached when no window took a question: nothing is held back, or downloads are running
        // but there was no window to ask in.
        quitter();
    }));
}

Services Delegue::services() {
    // Normally set at startup already; this covers a call that would come earlier, so that the
    // reference taken on the next line is never to a null factory.
    if (!fabrique_) fabrique_ = &lancement_.moteur(fenetres_);
    Services s{*fabrique_,
                    lancement_.reglages,
                    lancement_.horloge,
                    studio_,
                    lancement_.historique,
                    lancement_.fichiers,
                    lancement_.visite,
                    lancement_.destination,
                    lancement_.pages,
                    lancement_.compte,
                    &vpn_,
                    &synchro_,
                    &commandes_};
    s.fermes = &fermes_;
    s.repli = &repli();
    s.zoom = lancement_.zoom;
    s.permissions = lancement_.permissions;
    s.telechargements = lancement_.telechargements;
    s.afficherFichier = [](const std::filesystem::path& chemin) { afficherDansDossier(chemin); };
    // Made for the first window and kept, so that each later window gets the same pointer.
    // memoire_ has to be filled first, since PartageProcessus is built on it.
    if (!partage_) {
        memoire_ = memoireDuSysteme(lancement_.horloge);
        partage_ = std::make_unique<PartageProcessus>(*memoire_, lancement_.horloge, modePartageEnvironnement());
    }
    s.partage = partage_.get();
    return s;
}

Fenetre& Delegue::nouvelleFenetre(const std::vector<std::string>& adresses) {
    std::vector<std::string> resolues;
    for (const auto& a : adresses) resolues.push_back(resoudreSaisie(a, lancement_.reglages, repli()));
    return fenetreAvec(resolues);
}

// Expects resolved addresses; nouvelleFenetre is the way in for raw ones. An empty list is allowed
// and is what a plain new window passes.
Fenetre& Delegue::fenetreAvec(const std::vector<std::string>& adresses) {
    Fenetre& f = fenetres_.creer(adresses, services());
    montrer(f);
    return f;
}

void Delegue::montrer(Fenetre& fenetre) {
    // Attaching makes GTK emit window-added, on which construireMenu's handler installs the
    // shortcuts that come after the page. The test leaves a window that is already attached alone.
    if (fenetre.get_application() != application_) application_->add_window(fenetre);
    fenetre.present();
}

// GTK's active window may be the about box, or a browser window that has already left fenetres_.
// The cast and the search rule both out; the first window of the list then stands in, or null when
// the list is empty.
Fenetre* Delegue::active() const {
    const auto& toutes = fenetres_.toutes();
    auto* f = dynamic_cast<Fenetre*>(fenetreActive(*application_));
    if (f && std::find(toutes.begin(), toutes.end(), f) != toutes.end()) return f;
    return toutes.empty() ? nullptr : toutes.front();
}

void Delegue::aPropos() {
    if (!aPropos_) {
        aPropos_ = std::make_unique<Gtk::AboutDialog>();
        aPropos_->set_program_name("SORVENIA Navigateur");
        aPropos_->set_version(SORVENIA_VERSION);
        aPropos_->set_logo_icon_name("web-browser");
        aPropos_->set_hide_on_close(true);
        // In the application while shown, so that it takes the menu's shortcuts; out of it
        // once hidden, so that it never keeps the application running.
        aPropos_->signal_hide().connect([this] { application_->remove_window(*aPropos_); });
    }
    // Chosen anew at each showing, since the dialog is kept between showings and another window
    // may be active by now.
    if (auto* f = active()) aPropos_->set_transient_for(*f);
    application_->add_window(*aPropos_);
    aPropos_->present();
}

void Delegue::nouvelOnglet() {
    if (auto* f = active()) {
        f->onglets().nouvelOnglet();
        // The home page has a search box of its own, but the keys typed next are for the field.
        f->allerBarreAdresse();
    } else {
        nouvelleFenetre();
    }
}

void Delegue::menuNouvelleFenetre() {
    // As for a new tab: the keys typed next are for the field.
    nouvelleFenetre().allerBarreAdresse();
}

// Like the short commands below, acts on the window active() picks and does nothing when there is
// none.
void Delegue::fermerOnglet() {
    if (auto* f = active()) f->onglets().fermerOnglet();
}
void Delegue::recharger() {
    if (auto* f = active()) f->onglets().recharger();
}
void Delegue::barreAdresse() {
    if (auto* f = active()) f->allerBarreAdresse();
}
void Delegue::parametres() {
    if (auto* f = active()) f->onglets().ouvrirParametres();
}
void Delegue::historique() {
    if (auto* f = active()) f->onglets().ouvrirHistorique();
}
void Delegue::retour() {
    if (auto* f = active()) f->onglets().retour();
}
void Delegue::avance() {
    if (auto* f = active()) f->onglets().avance();
}
void Delegue::suivant() {
    if (auto* f = active()) f->onglets().ongletSuivant();
}
void Delegue::precedent() {
    if (auto* f = active()) f->onglets().ongletPrecedent();
}

// The tab goes back to one of three places: the window it came from, the active window, or a new
// window made for it alone.
void Delegue::rouvrirOnglet() {
    auto ferme = fermes_.depilerOnglet();
    if (!ferme) return;
    // Its own window if still open, at its place; else the active one, at the end.
    Fenetre* cible = nullptr;
    std::optional<std::size_t> place;
    // The closed tab knows its window by a weak token. If lock() gives nothing that window is
    // gone; otherwise the window whose own token locks to the same object is the one to use.
    if (const auto sienne = ferme->fenetre.lock()) {
        for (auto* f : fenetres_.toutes()) {
            if (f->onglets().jeton().lock() == sienne) {
                cible = f;
                place = ferme->index;
            }
        }
    }
    // place is still empty on this path: the remembered index only has a meaning in the window the
    // tab came from.
    if (!cible) cible = active();
    if (!cible) {
        FenetreFermee seule;
        seule.onglets.push_back(std::move(*ferme));
        montrer(fenetres_.creer({}, services(), [&](Onglets& o) { o.remplir(std::move(seule)); }));
        return;
    }
    cible->onglets().rouvrir(std::move(*ferme), place);
    montrer(*cible);
}

void Delegue::rouvrirFenetre() {
    auto fermee = fermes_.depilerFenetre();
    if (!fermee) return;
    // The lambda refers to the local fermee and moves out of it, so it may run only once and only
    // during this call.
    montrer(fenetres_.creer({}, services(), [&](Onglets& o) { o.remplir(std::move(*fermee)); }));
}

void Delegue::imprimer() {
    if (auto* f = active()) f->onglets().imprimer();
}

void Delegue::infosSite() {
    if (auto* f = active()) f->ouvrirPanneauSite();
}

void Delegue::majRouvrir() {
    // The actions are looked up by name, and a lookup that finds nothing is skipped, so a change
    // in fermes_ before the actions are added does no harm.
    for (const auto& [action, vide] : {std::pair{"rouvrirOnglet", fermes_.sansOnglet()},
                                       std::pair{"rouvrirFenetre", fermes_.sansFenetre()}}) {
        if (auto a = std::dynamic_pointer_cast<Gio::SimpleAction>(application_->lookup_action(action))) {
            a->set_enabled(!vide);
        }
    }
}

void Delegue::zoomer(SensZoom sens) {
    if (auto* f = active()) f->zoomer(sens);
}

void Delegue::editer(Edition edition) {
    // Asks GTK directly instead of active(): with a dialog in front, active() would fall back to a
    // browser window and the edit would land behind the dialog.
    auto* fenetre = fenetreActive(*application_);
    if (auto* f = dynamic_cast<Fenetre*>(fenetre)) {
        f->editer(edition);
        return;
    }
    // Another window of ours (a dialog): its focused text field, if any.
    static const std::map<Edition, const char*> actions{
        {Edition::annuler, "text.undo"},      {Edition::retablir, "text.redo"},
        {Edition::couper, "clipboard.cut"},   {Edition::copier, "clipboard.copy"},
        {Edition::coller, "clipboard.paste"}, {Edition::toutSelectionner, "selection.select-all"}};
    // GTK looks for the action on the focused widget, then on its parents; when none of them has
    // it, nothing happens.
    if (auto* focus = fenetre ? fenetre->get_focus() : nullptr) focus->activate_action(actions.at(edition));
}

// Menus and shortcuts refer to these names with the prefix "app.", as in app.montrerFenetre, so
// renaming an action here means changing it there too.
void Delegue::installerActions() {
    auto& app = *application_;
    app.add_action("aPropos", sigc::mem_fun(*this, &Delegue::aPropos));
    app.add_action("parametres", sigc::mem_fun(*this, &Delegue::parametres));
    app.add_action("masquer", suivi([this] {
        for (auto* f : fenetres_.toutes()) f->minimize();
    }));
    // The desktop has no way for one application to hide the others.
    app.add_action("masquerAutres")->set_enabled(false);
    // Goes through the question first; application_->quit() would lead straight to the shutdown.
    app.add_action("quitter", sigc::mem_fun(*this, &Delegue::demanderQuitter));
    app.add_action("nouvelOnglet", sigc::mem_fun(*this, &Delegue::nouvelOnglet));
    app.add_action("menuNouvelleFenetre", sigc::mem_fun(*this, &Delegue::menuNouvelleFenetre));
    app.add_action("barreAdresse", sigc::mem_fun(*this, &Delegue::barreAdresse));
    app.add_action("fermerOnglet", sigc::mem_fun(*this, &Delegue::fermerOnglet));
    // As its close button: the pages that would lose what was typed ask first.
    app.add_action("fermerFenetre", suivi([this] {
        if (auto* f = active()) f->demanderFermetureFenetre();
    }));
    app.add_action("annuler", suivi([this] { editer(Edition::annuler); }));
    app.add_action("retablir", suivi([this] { editer(Edition::retablir); }));
    app.add_action("couper", suivi([this] { editer(Edition::couper); }));
    app.add_action("copier", suivi([this] { editer(Edition::copier); }));
    app.add_action("coller", suivi([this] { editer(Edition::coller); }));
    app.add_action("toutSelectionner", suivi([this] { editer(Edition::toutSelectionner); }));
    // Find in page, in the active window's find bar.
    app.add_action("rechercher", suivi([this] {
        if (auto* f = active()) f->recherche().ouvrir();
    }));
    app.add_action("rechercherSuivant", suivi([this] {
        if (auto* f = active()) f->recherche().suivant();
    }));
    app.add_action("rechercherPrecedent", suivi([this] {
        if (auto* f = active()) f->recherche().precedent();
    }));
    app.add_action("recharger", sigc::mem_fun(*this, &Delegue::recharger));
    app.add_action("accueil", suivi([this] {
        if (auto* f = active()) f->onglets().allerAccueil();
    }));
    app.add_action("telechargements", suivi([this] {
        if (auto* f = active()) f->ouvrirTelechargements();
    }));
    app.add_action("rechargerSansCache", suivi([this] {
        if (auto* f = active()) f->onglets().rechargerSansCache();
    }));
    app.add_action("suivant", sigc::mem_fun(*this, &Delegue::suivant));
    app.add_action("precedent", sigc::mem_fun(*this, &Delegue::precedent));
    // A desktop notification clicked: the window that showed it brings its tab forward.
    auto cliquee = Gio::SimpleAction::create("notificationCliquee", Glib::VARIANT_TYPE_STRING);
    cliquee->signal_activate().connect(suivi([this](const Glib::VariantBase& id) {
        if (!id.is_of_type(Glib::VARIANT_TYPE_STRING)) return;
        const auto texte = Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(id).get();
        // The windows are asked in turn until one says the notification was its own; an id that
        // none of them knows changes nothing.
        for (Fenetre* f : fenetres_.toutes()) {
            if (f->permissions().notificationCliquee(texte)) break;
        }
    }));
    app.add_action(cliquee);
    // Adds onglet1 to onglet9. rang is captured by value because the loop variable is gone by the
    // time an action runs, and it counts from 1, not from 0.
    for (std::size_t rang = 1; rang <= 9; ++rang) {
        app.add_action("onglet" + std::to_string(rang), suivi([this, rang] {
            if (auto* f = active()) f->onglets().ongletNumero(rang);
        }));
    }
    app.add_action("pleinEcran", suivi([this] {
        if (auto* f = active()) f->is_fullscreen() ? f->unfullscreen() : f->fullscreen();
    }));
    app.add_action("outilsDeveloppement", suivi([this] {
        auto* f = active();
        // Needs a window, an active tab and a view on that tab; if one of them is missing the
        // action does nothing.
        if (auto* o = f ? f->onglets().actif() : nullptr; o && o->vue) o->vue->basculerInspecteur();
    }));
    app.add_action("zoomAvant", suivi([this] { zoomer(SensZoom::avant); }));
    app.add_action("zoomArriere", suivi([this] { zoomer(SensZoom::arriere); }));
    app.add_action("tailleReelle", suivi([this] { zoomer(SensZoom::reel); }));
    app.add_action("retour", sigc::mem_fun(*this, &Delegue::retour));
    app.add_action("avance", sigc::mem_fun(*this, &Delegue::avance));
    app.add_action("historique", sigc::mem_fun(*this, &Delegue::historique));
    // The toolbar's star, when the page shows one.
    app.add_action("etoile", suivi([this] {
        auto* f = active();
        if (auto* etoile = f ? f->bouton("etoile") : nullptr; etoile && etoile->get_visible()) f->basculerFavori();
    }));
    app.add_action("rouvrirOnglet", sigc::mem_fun(*this, &Delegue::rouvrirOnglet));
    app.add_action("rouvrirFenetre", sigc::mem_fun(*this, &Delegue::rouvrirFenetre));
    app.add_action("imprimer", sigc::mem_fun(*this, &Delegue::imprimer));
    app.add_action("infosSite", sigc::mem_fun(*this, &Delegue::infosSite));
    // The actions start enabled; this brings the two reopening ones in line with what fermes_
    // holds now, without waiting for its next change.
    majRouvrir();
    app.add_action("reduire", suivi([this] {
        if (auto* f = active()) f->minimize();
    }));
    app.add_action("agrandir", suivi([this] {
        if (auto* f = active()) f->is_maximized() ? f->unmaximize() : f->maximize();
    }));
    app.add_action_with_parameter("montrerFenetre", Glib::VARIANT_TYPE_INT32,
                                  suivi([this](const Glib::VariantBase& v) {
                                      const auto i = Glib::VariantBase::cast_dynamic<Glib::Variant<int>>(v).get();
                                      const auto& toutes = fenetres_.toutes();
                                      // The number is a place in the list when the menu was built,
                                      // so it is checked against the list of now. The sign is
                                      // tested first: cast to size_t, -1 would become a huge
                                      // number.
                                      if (i >= 0 && static_cast<std::size_t>(i) < toutes.size()) {
                                          montrer(*toutes[static_cast<std::size_t>(i)]);
                                      }
                                  }));
}

// Comes before any window: the actions have to exist for majRouvrir to find them, and the
// window-added handler must be connected before montrer attaches the first window.
void Delegue::construireMenu() {
    installerActions();
    const auto& menus = barreDeMenus();
    installerRaccourcisNavigateur(*application_, menus);
    // Every window of ours, the about box included, takes the other shortcuts after its page.
    application_->signal_window_added().connect(
        [](Gtk::Window* fenetre) { installerRaccourcisApresLaPage(*fenetre, barreDeMenus()); });
    // The prefix is needed: inside the class, the plain name means this method, not the free
    // function that builds the menu bar.
    application_->set_menubar(sorvenia::construireMenu(menus, menuFenetres_));
    majListeFenetres();
}

// Rebuilt whole at each change because the entries hold positions. With three windows the targets
// are 0, 1 and 2; once the first closes, the two others must become 0 and 1. Returns at once as
// long as the menu has not been built.
void Delegue::majListeFenetres() {
    if (!menuFenetres_) return;
    menuFenetres_->remove_all();
    const auto& toutes = fenetres_.toutes();
    for (std::size_t i = 0; i < toutes.size(); ++i) {
        auto item = Gio::MenuItem::create(toutes[i]->get_title(), "");
        item->set_action_and_target("app.montrerFenetre", Glib::Variant<int>::create(static_cast<int>(i)));
        menuFenetres_->append_item(item);
    }
}

}  // namespace sorvenia
