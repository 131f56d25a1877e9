/*
 * Queues the permission requests of pages per view, shows the active view's oldest one as a card
 * over the page area, and posts site notifications on the desktop. A request goes from the view's
 * signal into `attente_`, whose `change` redraws the card; a button click goes back through
 * `repondre` to the queue, which answers the page. Views are kept as raw pointers in several
 * containers, so a view passed to `suivre` must be passed to `oublier` before it is destroyed.
 */
#include "window/demandes_permission.hpp"

#include <algorithm>
#include <cstdint>

#include <giomm/notification.h>
#include <gtkmm/application.h>
#include <gtkmm/window.h>

#include "settings/permissions_sites.hpp"

namespace sorvenia {

namespace {
constexpr int kMarge = 12;
constexpr int kLargeurMax = 880;
// Clicks on older ones go unheard: the desktop seldom keeps more on screen.
constexpr std::size_t kNotificationsRetenues = 32;
}  // namespace

// With no `choix`, the object owns a store of its own. `choix_` and `attente_` are bound to that
// store, so `propres_` must stay declared before them: members are initialised in declaration
// order.
DemandesPermission::DemandesPermission(Plan& zone, PermissionsSites* choix)
    : zone_(zone),
      propres_(choix ? nullptr : std::make_unique<PermissionsSites>()),
      choix_(choix ? *choix : *propres_),
      attente_(choix_),
      carte_(Gtk::Orientation::HORIZONTAL, 12),
      retenir_("Se souvenir de ce choix"),
      bloquer_("Bloquer"),
      autoriser_("Autoriser") {
    // The dialogs' card, without their veil: the page stays in reach.
    carte_.add_css_class("sorvenia-dialogue");
    carte_.add_css_class("sorvenia-permission");
    carte_.set_visible(false);
    texte_.set_xalign(0);
    texte_.set_wrap(true);
    texte_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    texte_.set_hexpand(true);
    texte_.add_css_class("sorvenia-dialogue-entete");
    carte_.append(texte_);
    retenir_.set_valign(Gtk::Align::CENTER);
    carte_.append(retenir_);
    for (auto* b : {&bloquer_, &autoriser_}) {
        b->set_valign(Gtk::Align::CENTER);
        carte_.append(*b);
    }
    // A click answers without taking the keyboard from the page or the address field.
    for (Gtk::Widget* w : {static_cast<Gtk::Widget*>(&retenir_), static_cast<Gtk::Widget*>(&bloquer_),
                           static_cast<Gtk::Widget*>(&autoriser_)}) {
        w->set_focus_on_click(false);
    }
    bloquer_.signal_clicked().connect(vivant_.garder([this] { repondre(false, retenir_.get_active()); }));
    autoriser_.signal_clicked().connect(vivant_.garder([this] { repondre(true, retenir_.get_active()); }));
    attente_.change.connect(vivant_.garder([this] { afficher(); }));
    zone_.avantPlacement = vivant_.garder([this](int l, int h) { placer(l, h); });
}

DemandesPermission::~DemandesPermission() {
    // First, so that guarded callbacks stay quiet during the teardown: `attente_` still answers
    // requests as it is destroyed, when the card and the sets declared after it are already gone.
    vivant_.mourir();
    zone_.avantPlacement = {};
    for (auto& [vue, connexions] : connexions_) {
        for (auto& c : connexions) c.disconnect();
    }
    zone_.retirer(carte_);
    // `attente_` refuses what is left as it goes.
}

void DemandesPermission::suivre(VueWeb& vue) {
    auto& c = connexions_[&vue];
    VueWeb* v = &vue;
    c.push_back(vue.permission.connect(
        vivant_.garder([this, v](const std::vector<GenrePermission>& genres, std::function<void(bool)> fin) {
            const bool notifications =
                std::find(genres.begin(), genres.end(), GenrePermission::notifications) != genres.end();
            // The answer callback is not wrapped by `garder`, since the page must get its answer
            // even while this object is dying. The witness guards only the access to
            // `notificationsDuMoment_`. The grant is noted before `fin` runs, so a page that
            // notifies at once is already allowed.
            attente_.demander(v, v->adresse(), genres, [this, v, notifications, fin = std::move(fin),
                                                         temoin = vivant_.temoin()](bool oui) {
                if (oui && notifications && temoin) notificationsDuMoment_.insert(v);
                fin(oui);
            });
        })));
    // Another page in the view: what the last one asked goes unanswered no longer.
    c.push_back(vue.chargementDemarre.connect(vivant_.garder([this, v] {
        notificationsDuMoment_.erase(v);
        attente_.oublier(v);
    })));
    // Three results: false for an address that gives no site, the remembered answer if there is
    // one, and no value when the site has none.
    vue.etatPermission = vivant_.garder([this, v](GenrePermission genre) -> std::optional<bool> {
        const auto site = sitePermission(v->adresse());
        if (!site) return false;
        return choix_.choix(site->origine, genre);
    });
    vue.notification = vivant_.garder([this, v](const std::string& titre, const std::string& corps,
                                                std::function<void()> clic) {
        return montrerNotification(*v, titre, corps, std::move(clic));
    });
}

// The view's signals and hooks are cut before its requests are refused, so nothing new can be
// queued from it. `active_` is cleared earlier too, so a redraw caused by the refusals finds no
// active view. The last `afficher` hides the card whether or not the queue reported a change.
void DemandesPermission::oublier(VueWeb& vue) {
    if (const auto it = connexions_.find(&vue); it != connexions_.end()) {
        for (auto& c : it->second) c.disconnect();
        connexions_.erase(it);
    }
    vue.notification = {};
    vue.etatPermission = {};
    std::erase_if(montrees_, [&vue](const Montree& m) { return m.vue == &vue; });
    notificationsDuMoment_.erase(&vue);
    if (active_ == &vue) active_ = nullptr;
    attente_.oublier(&vue);
    afficher();
}

void DemandesPermission::activer(VueWeb* vue) {
    active_ = vue;
    afficher();
}

void DemandesPermission::toutRefuser() {
    // The keys are copied first: a refusal runs callbacks, which could change `connexions_` during
    // the loop.
    std::vector<const VueWeb*> vues;
    for (const auto& [vue, c] : connexions_) vues.push_back(vue);
    for (const auto* v : vues) attente_.oublier(v);
}

std::optional<DemandesPermission::Apercu> DemandesPermission::apercu() const {
    const auto* d = active_ ? attente_.premiere(active_) : nullptr;
    if (!d) return std::nullopt;
    return Apercu{active_, texte_.get_text(), carte_.get_visible() && zone_.contient(carte_)};
}

void DemandesPermission::repondre(bool autoriser, bool retenir) {
    // A click with no request left to answer does nothing.
    if (!active_ || !attente_.premiere(active_)) return;
    attente_.repondre(active_, autoriser, retenir);
}

void DemandesPermission::afficher() {
    const auto* d = active_ ? attente_.premiere(active_) : nullptr;
    if (!d) {
        carte_.set_visible(false);
        zone_.retirer(carte_);
        return;
    }
    // This also runs when another request joins the queue behind the shown one. The text is
    // compared so that a tick the user has just made survives such a redraw.
    if (texte_.get_text().raw() != d->texte) {
        texte_.set_text(d->texte);
        retenir_.set_active(false);  // a new question: nothing ticked for it
    }
    // Over the page: the last child of the area, above a view shown since.
    if (zone_.get_last_child() != &carte_) {
        zone_.retirer(carte_);
        zone_.ajouter(carte_);
    }
    carte_.set_visible(true);
    // A new text may wrap to another height, so the card needs placing again even if the area kept
    // its size.
    zone_.queue_allocate();
}

void DemandesPermission::placer(int largeur, int) {
    if (!carte_.get_visible() || !zone_.contient(carte_)) return;
    // A width of 1000 gives a card of 880 at x = 60; 600 gives 576 at x = 12; below 24 the width
    // is held at 0. The height is measured for this width because the text wraps.
    const int l = std::max(0, std::min(largeur - 2 * kMarge, kLargeurMax));
    int min = 0, nat = 0, b1 = 0, b2 = 0;
    carte_.measure(Gtk::Orientation::VERTICAL, l, min, nat, b1, b2);
    zone_.placer(carte_, {static_cast<double>((largeur - l) / 2), static_cast<double>(kMarge), static_cast<double>(l),
                          static_cast<double>(nat)});
}

bool DemandesPermission::montrerNotification(VueWeb& vue, const std::string& titre, const std::string& corps,
                                             std::function<void()> clic) {
    const auto site = sitePermission(vue.adresse());
    if (!site) return false;
    // A remembered answer wins either way: a stored refusal silences the page even if it holds a
    // grant for the moment. That grant counts only when nothing is stored.
    const auto retenu = choix_.choix(site->origine, GenrePermission::notifications);
    // Taken back on the settings page: silent from now on, whatever the page's process still
    // believes.
    if (retenu != true && !(retenu == std::nullopt && notificationsDuMoment_.count(&vue))) return false;
    ++notifications_;
    // One count for every window: the desktop replaces a notification sent again under the
    // same id, so two windows' must never share one.
    static std::uint64_t compte = 0;
    const std::string id = "site-" + std::to_string(++compte);
    // Kept even if no application can send it below. The 33rd entry pushes out the first, whose
    // click then finds nothing.
    montrees_.push_back({id, &vue, std::move(clic)});
    if (montrees_.size() > kNotificationsRetenues) montrees_.erase(montrees_.begin());
    // The window's own application, whose actions answer the click.
    auto* fenetre = dynamic_cast<Gtk::Window*>(zone_.get_root());
    auto application = fenetre ? fenetre->get_application() : Glib::RefPtr<Gtk::Application>();
    // Still true: the page was allowed to notify, even though nothing reaches the desktop.
    if (!application || !application->is_registered()) return true;
    auto n = Gio::Notification::create(titre.empty() ? site->nom : titre);
    // The site's name is in the body whatever the page sends, so a page's own title cannot hide
    // where the notification comes from.
    n->set_body(corps.empty() ? site->nom : corps + "\n" + site->nom);
    n->set_default_action_variant("app.notificationCliquee", Glib::Variant<Glib::ustring>::create(id));
    application->send_notification(id, n);
    return true;
}

bool DemandesPermission::notificationCliquee(const std::string& id) {
    const auto it = std::find_if(montrees_.begin(), montrees_.end(), [&id](const Montree& m) { return m.id == id; });
    if (it == montrees_.end()) return false;
    // Copied and erased before the callbacks, as either may lead to `oublier`, which edits
    // `montrees_` and would invalidate the iterator. A second click on the same id returns false.
    const Montree m = *it;
    montrees_.erase(it);
    if (montrerOnglet) montrerOnglet(*m.vue);
    if (m.clic) m.clic();
    return true;
}

}  // namespace sorvenia
