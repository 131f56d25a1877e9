/*
 * Hands a file to the desktop through its URI, either to the default application or to the file
 * manager over D-Bus. Opening goes straight to `lancer`, which drops failures silently. Showing
 * sends an asynchronous call and keeps its state in a heap `Demande` until the reply; without a
 * bus, a URI or a successful reply, `lancer` opens the parent folder instead.
 */
#include "window/fichiers_bureau.hpp"

#include <giomm/appinfo.h>
#include <giomm/applaunchcontext.h>
#include <glibmm/error.h>
#include <gio/gio.h>

#include <memory>

#include "interfaces/environnement_propre.hpp"
#include "interfaces/gobjet.hpp"

namespace sorvenia {
namespace fs = std::filesystem;

namespace {

std::string uri(const fs::path& chemin) {
    ChaineG texte(g_filename_to_uri(chemin.c_str(), nullptr, nullptr));
    return texte ? std::string(texte.get()) : std::string();
}

void lancer(const fs::path& chemin) {
    const std::string adresse = uri(chemin);
    if (adresse.empty()) return;
    try {
        // The application chooses for itself how to draw: none of our own choices.
        auto contexte = Gio::AppLaunchContext::create();
        for (const auto& nom : environnement::posees()) contexte->unsetenv(nom);
        Gio::AppInfo::launch_default_for_uri(adresse, contexte);
    } catch (const Glib::Error&) {
        // Nothing on the desktop opens it: nothing to do.
    }
}

// Outlives `afficherDansDossier` while the call is pending; whichever path ends the request frees
// it.
struct Demande {
    fs::path dossier;
    std::function<void(bool)> fin;
};

}  // namespace

void ouvrirFichier(const fs::path& chemin) { lancer(chemin); }

void afficherDansDossier(const fs::path& chemin, std::function<void(bool)> fin) {
    auto* demande = new Demande{chemin.parent_path(), std::move(fin)};
    auto bus = GObjet<GDBusConnection>::adopter(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    const std::string adresse = uri(chemin);
    if (!bus || adresse.empty()) {
        lancer(demande->dossier);
        if (demande->fin) demande->fin(false);
        delete demande;
        return;
    }
    const gchar* uris[] = {adresse.c_str(), nullptr};
    // The variant copies the strings, so `uris` and `adresse` may go when this function returns.
    // An error or 5000 ms without a reply also reaches the callback.
    g_dbus_connection_call(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
            // Takes ownership back from the raw pointer, so every exit frees the request.
            std::unique_ptr<Demande> d(static_cast<Demande*>(donnee));
            GError* brute = nullptr;
            GVariant* reponse = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), resultat, &brute);
            ErreurG erreur(brute);
            const bool repondu = reponse != nullptr;
            if (reponse) g_variant_unref(reponse);
            if (!repondu) lancer(d->dossier);
            if (d->fin) d->fin(repondu);
        },
        demande);
}

}  // namespace sorvenia
