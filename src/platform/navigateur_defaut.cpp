/*
 * Finds the installed desktop entry, then registers it for http and https in turn, stopping at the
 * first refusal.
 */
#include "platform/navigateur_defaut.hpp"

#include <giomm/appinfo.h>
#include <giomm/desktopappinfo.h>
#include <glibmm/error.h>

namespace sorvenia {

Defaut devenirNavigateurParDefaut() {
    // The application id's entry, else the name the install step gives it.
    Glib::RefPtr<Gio::DesktopAppInfo> entree;
    // The loop ends at the first entry found, so `entree` stays empty only when neither name is
    // installed.
    for (const char* nom : {"fr.sorvenia.Navigateur.desktop", "sorvenia.desktop"}) {
        if ((entree = Gio::DesktopAppInfo::create(nom))) break;
    }
    if (!entree) return Defaut::sansEntree;
    try {
        for (const char* type : {"x-scheme-handler/http", "x-scheme-handler/https"}) {
            if (!entree->set_as_default_for_type(type)) return Defaut::refuse;
        }
    } catch (const Glib::Error&) {
        return Defaut::refuse;
    }
    return Defaut::fait;
}

}  // namespace sorvenia
