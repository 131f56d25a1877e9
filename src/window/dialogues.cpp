#include "window/dialogues.hpp"

#include <algorithm>
#include <set>

#include <glibmm/main.h>
#include <giomm/file.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "window/logique/texte_dialogue.hpp"
#include "window/logique/texte_identification.hpp"

namespace sorvenia {

// One open dialog: what shows it and how to answer the page from a response.
struct Dialogues::Ouvert {
    VueWeb* vue = nullptr;
    std::unique_ptr<Gtk::Widget> widget;  // a card in the page area, or the chooser window
    bool fenetre = false;                 // the file chooser, a window of its own
    Gtk::CheckButton* silence = nullptr;  // the offer to silence the page, if made
    Gtk::Widget* defaut = nullptr;        // takes the keyboard when shown
    Gtk::Entry* saisie = nullptr;         // a prompt's text field, a sign-in's user name
    Gtk::Entry* motDePasse = nullptr;     // a sign-in's password
    std::function<void(int reponse)> repondre;  // called once, then emptied
    std::string entete, texte;
};

// What is known of a page's dialogs, until it loads a new page.
struct Dialogues::Page {
    bool deja = false;        // it opened one before
    Horloge::Instant dernier;  // when its last one opened or was answered
    bool silencieuse = false;
    std::vector<sigc::connection> connexions;
};

Dialogues::Dialogues(Gtk::Window& parent, Plan& zone, Horloge& horloge)
    : parent_(parent), zone_(zone), horloge_(horloge) {}

Dialogues::~Dialogues() {
    toutAnnuler();
    for (auto& [vue, page] : pages_) {
        for (auto& c : page->connexions) c.disconnect();
    }
}

void Dialogues::suivre(VueWeb& vue) {
    auto& page = pages_[&vue];
    page = std::make_unique<Page>();
    auto& c = page->connexions;
    c.push_back(vue.alerte.connect(vivant_.garder(
        [this, &vue](const std::string& m, std::function<void()> fin) { alerte(vue, m, std::move(fin)); })));
    c.push_back(vue.confirmation.connect(vivant_.garder(
        [this, &vue](const std::string& m, std::function<void(bool)> fin) { confirmation(vue, m, std::move(fin)); })));
    c.push_back(vue.invite.connect(vivant_.garder(
        [this, &vue](const std::string& m, const std::string& defaut, std::function<void(std::optional<std::string>)> fin) {
            invite(vue, m, defaut, std::move(fin));
        })));
    c.push_back(vue.identification.connect(vivant_.garder(
        [this, &vue](const DemandeIdentification& d, std::function<void(std::optional<Identifiants>)> fin) {
            identification(vue, d, std::move(fin));
        })));
    c.push_back(vue.questionDepart.connect(vivant_.garder(
        [this, &vue](std::function<void(bool)> fin) { questionDepart(vue, std::move(fin)); })));
    c.push_back(vue.choixFichiers.connect(vivant_.garder(
        [this, &vue](DemandeFichiers d, std::function<void(std::optional<std::vector<std::string>>)> fin) {
            fichiers(vue, d, std::move(fin));
        })));
    // A new page in the view is heard afresh.
    c.push_back(vue.chargementDemarre.connect(vivant_.garder([this, &vue] {
        if (const auto it = pages_.find(&vue); it != pages_.end()) {
            auto connexions = std::move(it->second->connexions);
            *it->second = Page{};
            it->second->connexions = std::move(connexions);
        }
    })));
}

void Dialogues::oublier(VueWeb& vue) {
    if (const auto it = pages_.find(&vue); it != pages_.end()) {
        for (auto& c : it->second->connexions) c.disconnect();
        pages_.erase(it);
    }
    if (active_ == &vue) active_ = nullptr;
    std::vector<Ouvert*> siens;
    for (auto& o : ouverts_) {
        if (o->vue == &vue) siens.push_back(o.get());
    }
    for (auto* o : siens) finir(o, GTK_RESPONSE_CANCEL);
}

void Dialogues::activer(VueWeb* vue) {
    active_ = vue;
    afficher();
    // The tab's dialog keeps the keyboard over its page.
    for (auto& o : ouverts_) {
        if (o->vue != vue) continue;
        if (!o->fenetre && o->defaut) o->defaut->grab_focus();
        break;
    }
}

void Dialogues::toutAnnuler() {
    while (!ouverts_.empty()) finir(ouverts_.front().get(), GTK_RESPONSE_CANCEL);
}

bool Dialogues::admettre(VueWeb& vue, bool& offrir) {
    offrir = false;
    const auto it = pages_.find(&vue);
    if (it == pages_.end()) return true;
    auto& page = *it->second;
    if (page.silencieuse) return false;
    const auto maintenant = horloge_.maintenant();
    offrir = page.deja && maintenant - page.dernier < std::chrono::seconds(1);
    page.deja = true;
    page.dernier = maintenant;
    return true;
}

void Dialogues::finir(Ouvert* ouvert, int reponse) {
    const auto it = std::find_if(ouverts_.begin(), ouverts_.end(),
                                 [&](const auto& o) { return o.get() == ouvert; });
    if (it == ouverts_.end()) return;
    std::unique_ptr<Ouvert> fini = std::move(*it);
    ouverts_.erase(it);
    if (fini->fenetre) {
        fini->widget->set_visible(false);
    } else if (zone_.contient(*fini->widget)) {
        zone_.retirer(*fini->widget);
    }
    const bool silencer = fini->silence && fini->silence->get_active();
    if (const auto page = pages_.find(fini->vue); page != pages_.end()) {
        page->second->dernier = horloge_.maintenant();  // a loop's next dialog comes right after
        if (silencer) page->second->silencieuse = true;
    }
    auto r = std::move(fini->repondre);
    VueWeb* vue = fini->vue;
    // The dialog may be in its own handler: free it on the next turn.
    Glib::signal_idle().connect_once([garde = std::shared_ptr<Ouvert>(std::move(fini))] {});
    if (r) r(reponse);
    if (silencer) {
        // What else the page asked is answered as from now on.
        std::vector<Ouvert*> siens;
        for (auto& o : ouverts_) {
            if (o->vue == vue) siens.push_back(o.get());
        }
        for (auto* o : siens) finir(o, GTK_RESPONSE_CANCEL);
    }
    afficher();
}

void Dialogues::afficher() {
    std::set<const VueWeb*> vues;  // a page's oldest dialog shows first
    for (auto& o : ouverts_) {
        const bool montrer = vues.insert(o->vue).second && o->vue == active_;
        if (o->fenetre) {
            auto* w = static_cast<Gtk::Window*>(o->widget.get());
            if (montrer && !w->get_visible()) {
                w->present();
            } else if (!montrer && w->get_visible()) {
                w->set_visible(false);
            }
        } else {
            const bool avant = o->widget->get_visible();
            o->widget->set_visible(montrer);
            if (montrer && !avant && o->defaut) o->defaut->grab_focus();
        }
    }
}

Dialogues::Ouvert& Dialogues::message(VueWeb& vue, const std::string& texte, bool offrir,
                                      Carte forme, std::function<void(int)> repondre) {
    auto o = std::make_unique<Ouvert>();
    auto* p = o.get();
    o->vue = &vue;
    o->entete = forme.entete.value_or("Message de " + origineDialogue(vue.adresse()) + " :");
    o->texte = couperTexteDialogue(texte);  // before any layout: a page may send megabytes
    o->repondre = std::move(repondre);

    // A veil over the whole page area takes the clicks meant for the page; the card on it.
    auto voile = std::make_unique<Gtk::Box>(Gtk::Orientation::VERTICAL);
    voile->add_css_class("sorvenia-voile");
    voile->set_visible(false);
    auto* carte = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 12);
    carte->add_css_class("sorvenia-dialogue");
    carte->set_halign(Gtk::Align::CENTER);
    carte->set_valign(Gtk::Align::START);
    carte->set_margin_top(48);
    carte->set_size_request(420, -1);
    auto etiquette = [](const std::string& t) {
        auto* l = Gtk::make_managed<Gtk::Label>(t);
        l->set_xalign(0);
        l->set_wrap(true);
        l->set_wrap_mode(Pango::WrapMode::WORD_CHAR);
        l->set_max_width_chars(60);
        return l;
    };
    auto* entete = etiquette(o->entete);
    entete->add_css_class("sorvenia-dialogue-entete");
    carte->append(*entete);
    auto* corps = etiquette(o->texte);
    corps->set_selectable(true);
    auto* defile = Gtk::make_managed<Gtk::ScrolledWindow>();
    defile->set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    defile->set_propagate_natural_height(true);
    defile->set_max_content_height(360);
    defile->set_child(*corps);
    carte->append(*defile);
    if (forme.saisie) {
        o->saisie = Gtk::make_managed<Gtk::Entry>();
        o->saisie->set_text(couperTexteDialogue(*forme.saisie));
        o->saisie->signal_activate().connect(vivant_.garder([this, p] { finir(p, GTK_RESPONSE_OK); }));
        carte->append(*o->saisie);
    }
    if (forme.identifiants) {
        o->saisie = Gtk::make_managed<Gtk::Entry>();
        o->saisie->set_placeholder_text("Identifiant");
        o->motDePasse = Gtk::make_managed<Gtk::Entry>();
        o->motDePasse->set_placeholder_text("Mot de passe");
        o->motDePasse->set_visibility(false);
        o->motDePasse->set_input_purpose(Gtk::InputPurpose::PASSWORD);
        o->saisie->signal_activate().connect(vivant_.garder([p] { p->motDePasse->grab_focus(); }));
        o->motDePasse->signal_activate().connect(vivant_.garder([this, p] { finir(p, GTK_RESPONSE_OK); }));
        carte->append(*o->saisie);
        carte->append(*o->motDePasse);
    }
    if (offrir) {
        o->silence = Gtk::make_managed<Gtk::CheckButton>("Empêcher cette page d'ouvrir d'autres dialogues");
        carte->append(*o->silence);
    }
    auto* boutons = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 8);
    boutons->set_halign(Gtk::Align::END);
    auto bouton = [&](const char* libelle, int reponse) {
        auto* b = Gtk::make_managed<Gtk::Button>(libelle);
        b->signal_clicked().connect(vivant_.garder([this, p, reponse] { finir(p, reponse); }));
        boutons->append(*b);
        return b;
    };
    // The desktop puts the affirmative button last, on the right.
    if (forme.annuler) bouton(forme.annuler->c_str(), GTK_RESPONSE_CANCEL);
    o->defaut = bouton(forme.confirmer.c_str(), GTK_RESPONSE_OK);
    if (o->saisie) o->defaut = o->saisie;  // typing goes to the field; Return confirms
    carte->append(*boutons);
    voile->append(*carte);
    auto touches = Gtk::EventControllerKey::create();
    touches->signal_key_pressed().connect(
        vivant_.garder([this, p](guint touche, guint, Gdk::ModifierType) {
            if (touche != GDK_KEY_Escape) return false;
            finir(p, GTK_RESPONSE_CANCEL);
            return true;
        }),
        false);
    voile->add_controller(touches);
    zone_.ajouter(*voile);  // above its view, made before it
    o->widget = std::move(voile);
    ouverts_.push_back(std::move(o));
    afficher();
    return *p;
}

void Dialogues::alerte(VueWeb& vue, const std::string& texte, std::function<void()> fin) {
    bool offrir;
    if (!admettre(vue, offrir)) return fin();
    message(vue, texte, offrir, {.annuler = std::nullopt}, [fin = std::move(fin)](int) { fin(); });
}

void Dialogues::confirmation(VueWeb& vue, const std::string& texte, std::function<void(bool)> fin) {
    bool offrir;
    if (!admettre(vue, offrir)) return fin(false);
    message(vue, texte, offrir, {}, [fin = std::move(fin)](int r) { fin(r == GTK_RESPONSE_OK); });
}

void Dialogues::invite(VueWeb& vue, const std::string& texte, const std::string& defaut,
                       std::function<void(std::optional<std::string>)> fin) {
    bool offrir;
    if (!admettre(vue, offrir)) return fin(std::nullopt);
    auto& o = message(vue, texte, offrir, {.saisie = defaut}, {});
    // The card lives until the turn after its answer: its field is read in time.
    o.repondre = [fin = std::move(fin), saisie = o.saisie](int r) {
        if (r != GTK_RESPONSE_OK) return fin(std::nullopt);
        fin(std::string(saisie->get_text()));
    };
}

void Dialogues::questionDepart(VueWeb& vue, std::function<void(bool)> fin) {
    bool offrir;
    // A silenced page holds nobody back.
    if (!admettre(vue, offrir)) return fin(true);
    message(vue, "Ce que tu as saisi pourrait être perdu.", offrir,
            {.entete = "Quitter cette page ?", .annuler = "Rester sur la page", .confirmer = "Quitter la page"},
            [fin = std::move(fin)](int r) { fin(r == GTK_RESPONSE_OK); });
    if (&vue != active_) reclame.emit(vue);
}

void Dialogues::identification(VueWeb& vue, const DemandeIdentification& demande,
                               std::function<void(std::optional<Identifiants>)> fin) {
    bool offrir;
    if (!admettre(vue, offrir)) return fin(std::nullopt);
    auto& o = message(vue, texteIdentification(demande), offrir,
                      {.entete = enteteIdentification(demande), .confirmer = "Se connecter", .identifiants = true}, {});
    o.repondre = [fin = std::move(fin), utilisateur = o.saisie, motDePasse = o.motDePasse](int r) {
        if (r != GTK_RESPONSE_OK) return fin(std::nullopt);
        fin(Identifiants{utilisateur->get_text(), motDePasse->get_text()});
        motDePasse->set_text("");  // nothing of it stays in the card, freed on the next turn
    };
}

void Dialogues::question(VueWeb& vue, const std::string& entete, const std::string& texte,
                         const std::string& confirmer, std::function<void(bool)> fin) {
    message(vue, texte, false, {.entete = entete, .confirmer = confirmer},
            [fin = std::move(fin)](int r) { fin(r == GTK_RESPONSE_OK); });
}

void Dialogues::fichiers(VueWeb& vue, DemandeFichiers demande,
                         std::function<void(std::optional<std::vector<std::string>>)> fin) {
    bool offrir;
    if (!admettre(vue, offrir)) return fin(std::nullopt);
    auto o = std::make_unique<Ouvert>();
    o->vue = &vue;
    o->fenetre = true;
    // The chooser runs in our process. GTK's native chooser goes through the desktop portal in
    // a sandbox, and GTK 4.8 mishandles a portal chooser hidden before the portal has answered
    // its request (as when its window closes right after a page opens it). It is made from C
    // as a plain GtkFileChooserDialog: GTK 4.8 cannot dispose of a derived type of it. It is
    // not modal: it waits hidden while its tab is not shown, and the window stays usable.
    auto* c = gtk_file_chooser_dialog_new(
        demande.plusieurs ? "Choisir des fichiers" : "Choisir un fichier", parent_.gobj(),
        demande.dossiers ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
        "Annuler", GTK_RESPONSE_CANCEL, "Choisir", GTK_RESPONSE_ACCEPT, nullptr);
    std::unique_ptr<Gtk::FileChooserDialog> s(Glib::wrap(GTK_FILE_CHOOSER_DIALOG(c)));
    s->set_title(s->get_title() + " — " + Glib::ustring(origineDialogue(vue.adresse())));
    o->entete = s->get_title();
    s->set_default_response(Gtk::ResponseType::ACCEPT);
    s->set_modal(false);
    s->set_select_multiple(demande.plusieurs);
    s->set_hide_on_close(true);
    o->repondre = [fin = std::move(fin), s = s.get()](int r) {
        if (r != GTK_RESPONSE_ACCEPT) {
            fin(std::nullopt);
            return;
        }
        std::vector<std::string> choisis;
        const auto liste = s->get_files();
        for (guint i = 0; liste && i < liste->get_n_items(); ++i) {
            // The items are files; the reference the model hands out is ours (adopted).
            auto* objet = g_list_model_get_item(liste->gobj(), i);
            if (!objet) continue;
            if (G_IS_FILE(objet)) {
                choisis.push_back(Glib::wrap(G_FILE(objet), false)->get_uri());
            } else {
                Glib::wrap(G_OBJECT(objet), false);  // adopted, released here
            }
        }
        if (choisis.empty()) {
            fin(std::nullopt);
        } else {
            fin(std::move(choisis));
        }
    };
    s->signal_response().connect(vivant_.garder([this, p = o.get()](int r) { finir(p, r); }));
    o->widget = std::move(s);
    ouverts_.push_back(std::move(o));
    afficher();
}

std::vector<Dialogues::Apercu> Dialogues::apercu() const {
    std::vector<Apercu> a;
    for (const auto& o : ouverts_) {
        std::optional<std::string> saisie;
        if (o->saisie) saisie = o->saisie->get_text();
        a.push_back({o->vue, o->entete, o->texte, o->silence != nullptr, o->widget->get_visible(),
                     std::move(saisie), o->motDePasse && !o->motDePasse->get_visibility()});
    }
    return a;
}

void Dialogues::repondre(int reponse, bool silencer) {
    if (ouverts_.empty()) return;
    auto* o = ouverts_.front().get();
    if (silencer && o->silence) o->silence->set_active(true);
    finir(o, reponse);
}

void Dialogues::ecrire(const std::string& texte, bool motDePasse) {
    if (ouverts_.empty()) return;
    if (auto* champ = motDePasse ? ouverts_.front()->motDePasse : ouverts_.front()->saisie) champ->set_text(texte);
}

}  // namespace sorvenia
