#pragma once
// The desktop's notification server, played on the test's session bus: it owns
// "org.freedesktop.Notifications" and records what the browser hands it, so that a test sees
// a notification reach the desktop, and GIO finds someone to talk to.

#include <cstdint>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "interfaces/gobjet.hpp"

namespace sorvenia::test {

class BureauNotifications {
public:
    struct Recue {
        std::string titre;
        std::string corps;
        bool cliquable = false;  // has a default action
        std::uint32_t id = 0;    // as answered; unique in the process, as GIO keeps its own
    };
    BureauNotifications();  // turns the main loop until the name is owned
    ~BureauNotifications();
    BureauNotifications(const BureauNotifications&) = delete;
    BureauNotifications& operator=(const BureauNotifications&) = delete;

    const std::vector<Recue>& recues() const { return recues_; }
    // The user clicks the body of the `i`-th notification received, as the desktop says it.
    void cliquer(std::size_t i);

private:
    static void appel(GDBusConnection*, const char*, const char*, const char*, const char* methode,
                      GVariant* parametres, GDBusMethodInvocation* invocation, gpointer moi);
    std::vector<Recue> recues_;
    guint nom_ = 0;
    guint objet_ = 0;
    GObjet<GDBusConnection> bus_;
    bool possede_ = false;
};

}  // namespace sorvenia::test
