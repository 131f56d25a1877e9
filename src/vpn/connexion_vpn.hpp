#pragma once
// The VPN of the whole application. The relay is one proxy for every web view of every
// window, so there is one state that every window shows: turning on asks the service for a
// relay (`Vpn::annoncer`), installs it, keeps it in the settings and asks again every 10
// minutes while on. It fails closed: once on, no failure (renewal, probe, a new window's
// announcement, start-up) removes the proxy or the setting; pages then fail on the relay
// while the announcement is tried again, sooner at first. Only turning it off gives the web
// views back the system's own proxy settings. Windows observe `change` and draw; what the
// user is told goes to the window that asked, through the `DemandeurVpn` it passes.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "interfaces/vivant.hpp"

namespace sorvenia {

class Compte;
class Horloge;
class Minuterie;
class Reglages;
class Relais;

// `injoignable`: meant on, the proxy kept, but the last announcement failed: pages wait for
// the relay rather than going direct.
enum class EtatVpn { eteint, connexion, actif, injoignable };
// What internal pages are sent: "eteint", "connexion", "actif", "injoignable".
const char* texte(EtatVpn etat);

// A notice for the user, with at most one action: opening `adresse` in the window that asked.
struct NoticeVpn {
    std::string message;
    std::string action;  // the action's title; empty when there is none
    std::string adresse;
};

// Who asks: a window, told the outcome while it lives.
struct DemandeurVpn {
    Vivant::Temoin present;
    std::function<void(const NoticeVpn&)> dire;
};

class ConnexionVpn {
public:

    // `compte` and `relais` may be absent (no service in this build): turning on then fails
    // with a notice. All of them must outlive this object.
    ConnexionVpn(Reglages& reglages, Horloge& horloge, Compte* compte, Relais* relais);
    ~ConnexionVpn();
    ConnexionVpn(const ConnexionVpn&) = delete;
    ConnexionVpn& operator=(const ConnexionVpn&) = delete;

    EtatVpn etat() const { return etat_; }
    // Emitted each time the state is set, in every on and off sequence (also to the same
    // value): each window redraws its button and tells its internal pages.
    sigc::signal<void()> change;

    // At start-up, before any window: with "Vpn" on, the saved relay carries the first pages.
    void reprendre();
    // As a window opens: with "Vpn" on, turns on (asks the service again) for that window.
    void ouvertureFenetre(DemandeurVpn demandeur);
    // Asks the service for a relay. While an announcement is under way, the asker waits for
    // that one's outcome and is told it too.
    void allumer(DemandeurVpn demandeur);
    // Off at once, in every window; an announcement under way is ignored when it comes back.
    void eteindre(DemandeurVpn demandeur);
    // The toolbar button: on when off, otherwise (also while connecting or failing) off.
    void basculer(DemandeurVpn demandeur);
    // A window went. An announcement that none of its askers waits for any more is dropped,
    // and the state is again what it was before it (its answer would speak for nobody).
    void oublierPartis();

private:
    void annoncer(std::vector<DemandeurVpn> demandeurs);
    void finAnnonce(unsigned generation, bool ok, const std::string& message,
                    const std::optional<std::string>& relais);
    void renouvelerDans(std::chrono::milliseconds delai);
    // The next try after `echecs_` failures in a row while meant on: 15 s, then twice as
    // long each time, up to the renewal's 10 minutes.
    std::chrono::milliseconds delaiEssai() const;
    void poser(EtatVpn etat);
    static void dire(const std::vector<DemandeurVpn>& qui, const NoticeVpn& notice);

    Reglages& reglages_;
    Horloge& horloge_;
    Compte* compte_;
    Relais* relais_;
    EtatVpn etat_ = EtatVpn::eteint;
    // Bumped by each announcement started and by every turning off: an announcement that
    // comes back under an older number no longer speaks for the user.
    unsigned generation_ = 0;
    std::vector<DemandeurVpn> enAttente_;   // who asked for the announcement under way
    bool abandonnable_ = false;  // it was asked by someone, not by a renewal nobody watches
    EtatVpn avant_ = EtatVpn::eteint;  // the state it started from
    std::vector<DemandeurVpn> renouveler_;  // who turned it on: the renewal's notices are theirs
    std::unique_ptr<Minuterie> renouvellement_;  // the one renewal chain, only while on
    unsigned echecs_ = 0;  // failures in a row while meant on
    bool pose_ = false;    // the relay is the proxy (put there by this object)
    Vivant vivant_;
};

}  // namespace sorvenia
