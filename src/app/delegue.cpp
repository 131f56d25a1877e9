#include "app/delegue.hpp"

#include <algorithm>

#include <gtkmm/settings.h>
#include <sigc++/adaptors/track_obj.h>

#include "app/menu.hpp"
#include "settings/da.hpp"
#include "settings/reglages.hpp"
#include "window/fenetre.hpp"

namespace sorvenia {

namespace {
constexpr std::chrono::hours kPeriodeMisesAJour{6};
}

Delegue::Delegue(Glib::RefPtr<Gtk::Application> application, Lancement lancement)
    : application_(std::move(application)), lancement_(std::move(lancement)) {
    application_->signal_startup().connect(sigc::mem_fun(*this, &Delegue::demarrer));
    application_->signal_activate().connect([this] {
        if (!pret_) {
            terminerLancement();
        } else if (auto* f = active()) {
            montrer(*f);
        } else {
            nouvelleFenetre();
        }
    });
    application_->signal_open().connect(
        [this](const Gio::Application::type_vec_files& fichiers, const Glib::ustring&) {
            std::vector<std::string> adresses;
            for (const auto& f : fichiers) adresses.push_back(f->get_uri());
            ouvrirAdresses(adresses);
            if (!pret_) terminerLancement();  // launched by an address: it waited until now
        });
    application_->signal_shutdown().connect(sigc::mem_fun(*this, &Delegue::quitter));
    Fenetre::listeChangee().connect(sigc::mem_fun(*this, &Delegue::majListeFenetres));
    // The last browser window gone, the application ends, even with its about box open.
    // The list outlives us: the connection is cut with this object.
    Fenetre::listeChangee().connect(sigc::track_obj(
        [this] {
            if (pret_ && Fenetre::toutes().empty()) application_->quit();
        },
        *this));
}

Delegue::~Delegue() = default;

void Delegue::demarrer() {
    if (auto reglagesGtk = Gtk::Settings::get_default()) {
        reglagesGtk->property_gtk_application_prefer_dark_theme() = true;
    }
    DA::accent(lancement_.reglages.s("Accent").value_or("#e5384a"));
    fabrique_ = &lancement_.moteur();
    construireMenu();
}

void Delegue::terminerLancement() {
    if (pret_) return;
    pret_ = true;
    nouvelleFenetre(liensEnAttente_);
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

void Delegue::ouvrirAdresses(const std::vector<std::string>& adresses) {
    if (!pret_) {
        liensEnAttente_.insert(liensEnAttente_.end(), adresses.begin(), adresses.end());
        return;
    }
    if (Fenetre::toutes().empty()) {
        nouvelleFenetre(adresses);
        return;
    }
    // The oldest window, not necessarily the one in front.
    Fenetre& f = *Fenetre::toutes().front();
    for (const auto& a : adresses) f.ouvrir(f.resoudre(a));
    montrer(f);
}

void Delegue::quitter() {
    misesAJour_.reset();
    // Each save replaces the last: the newest window's tabs are the ones that come back.
    const auto fenetres = Fenetre::toutes();
    for (auto* f : fenetres) f->sauverSession();
    Fenetre::detruireToutes();
}

Services Delegue::services() {
    if (!fabrique_) fabrique_ = &lancement_.moteur();
    return Services{*fabrique_,
                    lancement_.reglages,
                    lancement_.horloge,
                    lancement_.applications,
                    lancement_.visite,
                    lancement_.destination};
}

Fenetre& Delegue::nouvelleFenetre(const std::vector<std::string>& adresses) {
    Fenetre& f = Fenetre::creer(adresses, services());
    montrer(f);
    return f;
}

void Delegue::montrer(Fenetre& fenetre) {
    if (fenetre.get_application() != application_) application_->add_window(fenetre);
    fenetre.present();
}

Fenetre* Delegue::active() const {
    const auto& toutes = Fenetre::toutes();
    auto* f = dynamic_cast<Fenetre*>(application_->get_active_window());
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
    if (auto* f = active()) aPropos_->set_transient_for(*f);
    application_->add_window(*aPropos_);
    aPropos_->present();
}

void Delegue::nouvelOnglet() {
    if (auto* f = active()) {
        f->nouvelOnglet();
    } else {
        nouvelleFenetre();
    }
}

void Delegue::fermerOnglet() {
    if (auto* f = active()) f->fermerOnglet();
}
void Delegue::recharger() {
    if (auto* f = active()) f->recharger();
}
void Delegue::barreAdresse() {
    if (auto* f = active()) f->allerBarreAdresse();
}
void Delegue::parametres() {
    if (auto* f = active()) f->ouvrirParametres();
}
void Delegue::historique() {
    if (auto* f = active()) f->ouvrirHistorique();
}
void Delegue::retour() {
    if (auto* f = active()) f->retour();
}
void Delegue::avance() {
    if (auto* f = active()) f->avance();
}
void Delegue::suivant() {
    if (auto* f = active()) f->ongletSuivant();
}
void Delegue::precedent() {
    if (auto* f = active()) f->ongletPrecedent();
}

void Delegue::editer(Edition edition) {
    auto* fenetre = application_->get_active_window();
    if (auto* f = dynamic_cast<Fenetre*>(fenetre)) {
        f->editer(edition);
        return;
    }
    // Another window of ours (a dialog): its focused text field, if any.
    static const std::map<Edition, const char*> actions{
        {Edition::annuler, "text.undo"},      {Edition::retablir, "text.redo"},
        {Edition::couper, "clipboard.cut"},   {Edition::copier, "clipboard.copy"},
        {Edition::coller, "clipboard.paste"}, {Edition::toutSelectionner, "selection.select-all"}};
    if (auto* focus = fenetre ? fenetre->get_focus() : nullptr) focus->activate_action(actions.at(edition));
}

void Delegue::installerActions() {
    auto& app = *application_;
    app.add_action("aPropos", sigc::mem_fun(*this, &Delegue::aPropos));
    app.add_action("parametres", sigc::mem_fun(*this, &Delegue::parametres));
    app.add_action("masquer", [] {
        for (auto* f : Fenetre::toutes()) f->minimize();
    });
    // The desktop has no way for one application to hide the others.
    app.add_action("masquerAutres")->set_enabled(false);
    app.add_action("quitter", [this] { application_->quit(); });
    app.add_action("nouvelOnglet", sigc::mem_fun(*this, &Delegue::nouvelOnglet));
    app.add_action("menuNouvelleFenetre", sigc::mem_fun(*this, &Delegue::menuNouvelleFenetre));
    app.add_action("barreAdresse", sigc::mem_fun(*this, &Delegue::barreAdresse));
    app.add_action("fermerOnglet", sigc::mem_fun(*this, &Delegue::fermerOnglet));
    app.add_action("annuler", [this] { editer(Edition::annuler); });
    app.add_action("retablir", [this] { editer(Edition::retablir); });
    app.add_action("couper", [this] { editer(Edition::couper); });
    app.add_action("copier", [this] { editer(Edition::copier); });
    app.add_action("coller", [this] { editer(Edition::coller); });
    app.add_action("toutSelectionner", [this] { editer(Edition::toutSelectionner); });
    app.add_action("recharger", sigc::mem_fun(*this, &Delegue::recharger));
    app.add_action("suivant", sigc::mem_fun(*this, &Delegue::suivant));
    app.add_action("precedent", sigc::mem_fun(*this, &Delegue::precedent));
    app.add_action("pleinEcran", [this] {
        if (auto* f = active()) f->is_fullscreen() ? f->unfullscreen() : f->fullscreen();
    });
    app.add_action("retour", sigc::mem_fun(*this, &Delegue::retour));
    app.add_action("avance", sigc::mem_fun(*this, &Delegue::avance));
    app.add_action("historique", sigc::mem_fun(*this, &Delegue::historique));
    app.add_action("reduire", [this] {
        if (auto* f = active()) f->minimize();
    });
    app.add_action("agrandir", [this] {
        if (auto* f = active()) f->is_maximized() ? f->unmaximize() : f->maximize();
    });
    app.add_action_with_parameter("montrerFenetre", Glib::VARIANT_TYPE_INT32,
                                  [this](const Glib::VariantBase& v) {
                                      const auto i = Glib::VariantBase::cast_dynamic<Glib::Variant<int>>(v).get();
                                      const auto& toutes = Fenetre::toutes();
                                      if (i >= 0 && static_cast<std::size_t>(i) < toutes.size()) {
                                          montrer(*toutes[static_cast<std::size_t>(i)]);
                                      }
                                  });
}

void Delegue::construireMenu() {
    installerActions();
    const auto& menus = barreDeMenus();
    for (const auto& m : menus) {
        for (const auto& e : m.elements) {
            if (e.action.empty()) continue;
            std::vector<Glib::ustring> accels(e.raccourcis.begin(), e.raccourcis.end());
            application_->set_accels_for_action(e.action, accels);
        }
    }
    application_->set_menubar(sorvenia::construireMenu(menus, menuFenetres_));
    majListeFenetres();
}

void Delegue::majListeFenetres() {
    if (!menuFenetres_) return;
    menuFenetres_->remove_all();
    const auto& toutes = Fenetre::toutes();
    for (std::size_t i = 0; i < toutes.size(); ++i) {
        auto item = Gio::MenuItem::create(toutes[i]->get_title(), "");
        item->set_action_and_target("app.montrerFenetre", Glib::Variant<int>::create(static_cast<int>(i)));
        menuFenetres_->append_item(item);
    }
}

}  // namespace sorvenia
