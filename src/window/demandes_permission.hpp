#pragma once
// A page's requests for the camera, the microphone, the screen, the position, notifications
// and the rest, as its tab's own: a bar at the top of the page area, shown only while that
// tab is active, that names the site and leaves the page usable. "Autoriser" and "Bloquer"
// answer the oldest request of the page; "Se souvenir de ce choix" keeps the answer for the
// site. A request waits, neither allowed nor refused, until the user answers it, and is
// refused when its tab closes or its page is left. Also what shows the notifications of the
// sites allowed to send them, on the desktop.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>

#include "interfaces/vivant.hpp"
#include "interfaces/vue_web.hpp"
#include "window/logique/permissions.hpp"
#include "window/plan.hpp"

namespace sorvenia {

class PermissionsSites;

class DemandesPermission {
public:
    // `zone` is the page area the bar sits in; `choix`, the remembered answers (none: this
    // window keeps its own for the run).
    DemandesPermission(Plan& zone, PermissionsSites* choix);
    ~DemandesPermission();  // refuses what still waits
    DemandesPermission(const DemandesPermission&) = delete;
    DemandesPermission& operator=(const DemandesPermission&) = delete;

    // Hears a view's requests; `oublier` refuses them when the view goes.
    void suivre(VueWeb& vue);
    void oublier(VueWeb& vue);
    // The view shown in the page area now (none: no tab shown).
    void activer(VueWeb* vue);
    void desactiver(const VueWeb& vue) {
        if (active_ == &vue) activer(nullptr);
    }
    void toutRefuser();

    // What tests look at and do.
    std::size_t enAttente() const { return attente_.enAttente(); }
    struct Apercu {
        const VueWeb* vue;
        std::string texte;
        bool montre;
    };
    // The prompt of the active tab, if it has a request.
    std::optional<Apercu> apercu() const;
    // Answers the shown request as the user would.
    void repondre(bool autoriser, bool retenir = false);
    // Notifications handed to the desktop so far.
    int notificationsMontrees() const { return notifications_; }
    // The user clicked the desktop notification `id` (the application's action names it):
    // its tab comes to the front (`montrerOnglet`) and its page hears the click. False when
    // it is not one of this window's, or its tab has gone.
    bool notificationCliquee(const std::string& id);
    std::function<void(VueWeb&)> montrerOnglet;
    // The id of the last notification shown, while a click on it would still be heard.
    std::optional<std::string> derniereNotification() const {
        return montrees_.empty() ? std::nullopt : std::optional(montrees_.back().id);
    }
    Gtk::Widget& barre() { return carte_; }

private:
    void afficher();
    void placer(int largeur, int hauteur);
    bool montrerNotification(VueWeb& vue, const std::string& titre, const std::string& corps,
                             std::function<void()> clic);

    Plan& zone_;
    std::unique_ptr<PermissionsSites> propres_;
    PermissionsSites& choix_;
    AttentePermissions attente_;
    Gtk::Box carte_;
    Gtk::Label texte_;
    Gtk::CheckButton retenir_;
    Gtk::Button bloquer_;
    Gtk::Button autoriser_;
    VueWeb* active_ = nullptr;
    std::map<const VueWeb*, std::vector<sigc::connection>> connexions_;
    // The views whose page was allowed notifications by an answer not remembered: for that
    // page only.
    std::set<const VueWeb*> notificationsDuMoment_;
    int notifications_ = 0;
    // The last notifications shown, by their id on the desktop: oldest first.
    struct Montree {
        std::string id;
        VueWeb* vue;
        std::function<void()> clic;
    };
    std::vector<Montree> montrees_;
    Vivant vivant_;
};

}  // namespace sorvenia
