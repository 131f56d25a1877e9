#include "window/dialogues.hpp"

#include <algorithm>

#include <glibmm/main.h>
#include <giomm/file.h>
#include <gtkmm/filechooserdialog.h>
#include <gtkmm/messagedialog.h>

#include "window/logique/texte_dialogue.hpp"

namespace sorvenia {

// One open dialog: its window and how to answer the page from a response.
struct Dialogues::Ouvert {
    std::unique_ptr<Gtk::Window> fenetre;
    std::function<void(int reponse)> repondre;  // called once, then emptied
};

Dialogues::Dialogues(Gtk::Window& parent) : parent_(parent) {}

Dialogues::~Dialogues() {
    auto ouverts = std::move(ouverts_);
    for (auto& o : ouverts) {
        if (auto r = std::move(o->repondre)) r(GTK_RESPONSE_CANCEL);
    }
}

void Dialogues::finir(Ouvert* ouvert, int reponse) {
    const auto it = std::find_if(ouverts_.begin(), ouverts_.end(),
                                 [&](const auto& o) { return o.get() == ouvert; });
    if (it == ouverts_.end()) return;
    std::unique_ptr<Ouvert> fini = std::move(*it);
    ouverts_.erase(it);
    if (fini->fenetre) fini->fenetre->set_visible(false);
    auto r = std::move(fini->repondre);
    // The dialog is in its own response handler: free it on the next turn.
    Glib::signal_idle().connect_once([garde = std::shared_ptr<Ouvert>(std::move(fini))] {});
    if (r) r(reponse);
}

void Dialogues::alerte(const std::string& message, std::function<void()> fin) {
    auto o = std::make_unique<Ouvert>();
    auto d = std::make_unique<Gtk::MessageDialog>(parent_, couperTexteDialogue(message), false, Gtk::MessageType::OTHER,
                                                  Gtk::ButtonsType::NONE, true);
    d->add_button("OK", Gtk::ResponseType::OK);
    d->set_default_response(Gtk::ResponseType::OK);
    o->repondre = [fin = std::move(fin)](int) { fin(); };
    d->signal_response().connect([this, p = o.get()](int r) { finir(p, r); });
    d->set_hide_on_close(true);
    d->present();
    o->fenetre = std::move(d);
    ouverts_.push_back(std::move(o));
}

void Dialogues::confirmation(const std::string& message, std::function<void(bool)> fin) {
    auto o = std::make_unique<Ouvert>();
    auto d = std::make_unique<Gtk::MessageDialog>(parent_, couperTexteDialogue(message), false, Gtk::MessageType::OTHER,
                                                  Gtk::ButtonsType::NONE, true);
    // The desktop puts the affirmative button last, on the right.
    d->add_button("Annuler", Gtk::ResponseType::CANCEL);
    d->add_button("OK", Gtk::ResponseType::OK);
    d->set_default_response(Gtk::ResponseType::OK);
    o->repondre = [fin = std::move(fin)](int r) { fin(r == GTK_RESPONSE_OK); };
    d->signal_response().connect([this, p = o.get()](int r) { finir(p, r); });
    d->set_hide_on_close(true);
    d->present();
    o->fenetre = std::move(d);
    ouverts_.push_back(std::move(o));
}

void Dialogues::fichiers(DemandeFichiers demande,
                         std::function<void(std::optional<std::vector<std::string>>)> fin) {
    auto o = std::make_unique<Ouvert>();
    // The chooser runs in our process. GTK's native chooser goes through the desktop portal in
    // a sandbox, and GTK 4.8 mishandles a portal chooser hidden before the portal has answered
    // its request (as when its window closes right after a page opens it). It is made from C
    // as a plain GtkFileChooserDialog: GTK 4.8 cannot dispose of a derived type of it.
    auto* c = gtk_file_chooser_dialog_new(
        demande.plusieurs ? "Choisir des fichiers" : "Choisir un fichier", parent_.gobj(),
        demande.dossiers ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
        "Annuler", GTK_RESPONSE_CANCEL, "Choisir", GTK_RESPONSE_ACCEPT, nullptr);
    std::unique_ptr<Gtk::FileChooserDialog> s(Glib::wrap(GTK_FILE_CHOOSER_DIALOG(c)));
    s->set_default_response(Gtk::ResponseType::ACCEPT);
    s->set_modal(true);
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
    s->signal_response().connect([this, p = o.get()](int r) { finir(p, r); });
    s->present();
    o->fenetre = std::move(s);
    ouverts_.push_back(std::move(o));
}

void Dialogues::repondre(int reponse) {
    if (!ouverts_.empty()) finir(ouverts_.front().get(), reponse);
}

}  // namespace sorvenia
