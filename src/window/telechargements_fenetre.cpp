// The toolbar's downloads button and its panel, over the application's list of downloads.

#include "window/fenetre.hpp"
#include "window/logique/liste_telechargements.hpp"

namespace sorvenia {

void Fenetre::construireTelechargements() {
    auto* b = bouton("telechargements");
    anneau_ = Gtk::make_managed<AnneauTelechargements>();
    anneau_->teintes = DA::teintes(services_.reglages);
    b->set_child(*anneau_);
    b->set_visible(false);
    auto* liste = services_.telechargements;
    if (!liste) return;
    telechargements_ = std::make_unique<PanneauTelechargements>(*liste, [this](const std::string& adresse) {
        // From the shown tab, as if asked there.
        if (auto* o = onglets_.actif(); o && o->vue) o->vue->lancerTelechargement(adresse);
    });
    telechargements_->set_parent(*b);
    b->signal_clicked().connect(sigc::mem_fun(*this, &Fenetre::ouvrirTelechargements));
    // The list outlives the window: the connection goes with it (a trackable slot).
    liste->change.connect(sigc::mem_fun(*this, &Fenetre::majTelechargements));
    majTelechargements(0);
}

void Fenetre::ouvrirTelechargements() {
    if (!telechargements_) return;
    // The panel hangs from the toolbar's button, which shows only once there is a download.
    if (!bouton("telechargements")->get_visible()) {
        bulle_.montrer("Aucun téléchargement pour l'instant.");
        return;
    }
    telechargements_->actualiser();
    telechargements_->popup();
}

void Fenetre::majTelechargements(std::uint64_t id) {
    auto* liste = services_.telechargements;
    if (!liste || fermee_) return;
    auto* b = bouton("telechargements");
    const bool visible = !liste->entrees().empty();
    if (b->get_visible() != visible) {
        b->set_visible(visible);
        racine_.queue_allocate();
    }
    const std::size_t enCours = liste->enCours();
    anneau_->montrer(liste->progression(), enCours > 0);
    const std::string bulle = enCours == 0   ? std::string("Téléchargements")
                              : enCours == 1 ? std::string("Téléchargements : un en cours")
                                             : "Téléchargements : " + std::to_string(enCours) + " en cours";
    if (b->get_tooltip_text().raw() != bulle) b->set_tooltip_text(bulle);
    if (telechargements_ && telechargements_->get_visible()) telechargements_->actualiser(id);
}

bool Fenetre::confirmerTelechargements(const std::string& entete, const std::string& texte,
                                       const std::string& confirmer, std::function<void()> alors) {
    auto* o = onglets_.actif();
    if (!o || !o->vue) return false;
    present();
    dialogues_.question(*o->vue, entete, texte, confirmer, [alors = std::move(alors)](bool oui) {
        if (oui) alors();
    });
    return true;
}

}  // namespace sorvenia
