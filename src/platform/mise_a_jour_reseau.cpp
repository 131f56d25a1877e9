/*
 * Fetches a text into memory or a file onto disk through one shared HTTP session, and runs
 * blocking work on a GLib worker thread. Both transfers hand echanger a byte bound, a delay and an
 * origin; one callback takes the pieces, another the final status, and they share their state
 * through shared pointers. A request that cannot be set up calls fin before the function returns.
 */
#include "platform/mise_a_jour_reseau.hpp"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <memory>

#include "interfaces/gobjet.hpp"
#include "platform/echange_borne.hpp"
#include "update/version.hpp"

namespace sorvenia::MiseAJour {
namespace {

// In bytes, so 1 MiB: the whole body is held in memory.
constexpr std::uint64_t kManifesteMax = 1 << 20;

SoupSession* session() {
    // Lives as long as the process, as the update's state does.
    static GObjet<SoupSession> s = GObjet<SoupSession>::adopter(soup_session_new_with_options(
        "timeout", 60u, "idle-timeout", 60u, "user-agent", ("SORVENIA/" + versionDuNavigateur()).c_str(), nullptr));
    return s.get();
}

struct Travail {
    std::function<void()> travail;
    std::function<void()> fin;
};

}  // namespace

void lire(const std::string& url, const std::string& origine, std::function<void(std::optional<std::string>)> fin,
          std::chrono::milliseconds delai) {
    SoupMessage* message = soup_message_new("GET", url.c_str());
    if (!message) {
        fin(std::nullopt);
        return;
    }
    auto corps = std::make_shared<std::string>();
    echanger(session(), GObjet<SoupMessage>::adopter(message), nullptr, Redirections::dansLOrigine, origine,
             Bornes{kManifesteMax, delai},
             [corps](const char* d, std::size_t n) {
                 corps->append(d, n);
                 return true;
             },
             [corps, fin = std::move(fin)](unsigned statut) {
                 // Any 2xx status hands the body over, even an empty one; a 404 gives none,
                 // whatever text came with it.
                 if (statut < 200 || statut >= 300) {
                     fin(std::nullopt);
                     return;
                 }
                 fin(std::move(*corps));
             });
}

void telecharger(const std::string& url, const std::string& origine, std::uint64_t taille,
                 const std::filesystem::path& fichier, std::function<void(bool)> fin, std::chrono::milliseconds delai) {
    SoupMessage* message = soup_message_new("GET", url.c_str());
    GObjet<GFile> cible = GObjet<GFile>::adopter(g_file_new_for_path(fichier.c_str()));
    GError* brute = nullptr;
    // An address that does not parse leaves message null, and then no file is opened.
    auto sortie = std::make_shared<GObjet<GFileOutputStream>>(GObjet<GFileOutputStream>::adopter(
        message ? g_file_replace(cible.get(), nullptr, FALSE, G_FILE_CREATE_PRIVATE, nullptr, &brute) : nullptr));
    ErreurG erreur(brute);
    if (!message || !*sortie) {
        // Nothing has adopted the message yet on this path, so its reference is dropped by hand.
        if (message) g_object_unref(message);
        std::error_code e;
        std::filesystem::remove(fichier, e);
        fin(false);
        return;
    }
    // Written as it comes: a piece is at most 64 KiB, which the page cache takes at once.
    auto ecrits = std::make_shared<std::uint64_t>(0);
    echanger(session(), GObjet<SoupMessage>::adopter(message), nullptr, Redirections::dansLOrigine, origine,
             Bornes{taille, delai},
             [sortie, ecrits](const char* d, std::size_t n) {
                 *ecrits += n;
                 return g_output_stream_write_all(G_OUTPUT_STREAM(sortie->get()), d, n, nullptr, nullptr, nullptr) != 0;
             },
             [sortie, ecrits, taille, fichier, fin = std::move(fin)](unsigned statut) {
                 // Closed before the outcome is decided, because a late write error can surface
                 // here and fin may read the file at once. With taille 1000, a 200 answer that
                 // brought 999 bytes removes the file and reports false.
                 const bool ferme = g_output_stream_close(G_OUTPUT_STREAM(sortie->get()), nullptr, nullptr) != 0;
                 // Shorter than announced is as refused as longer.
                 const bool reussi = ferme && statut >= 200 && statut < 300 && *ecrits == taille;
                 if (!reussi) {
                     std::error_code e;
                     std::filesystem::remove(fichier, e);
                 }
                 fin(reussi);
             });
}

void enArrierePlan(std::function<void()> travail, std::function<void()> fin) {
    auto* t = new Travail{std::move(travail), std::move(fin)};
    // GTask calls fin in the main context that was the thread's default at this point, so a call
    // from the main thread gets its answer there.
    GObjet<GTask> tache = GObjet<GTask>::adopter(g_task_new(
        nullptr, nullptr,
        [](GObject*, GAsyncResult*, gpointer donnee) { static_cast<Travail*>(donnee)->fin(); }, t));
    // Freed with the task, after the completion ran.
    g_task_set_task_data(tache.get(), t, [](gpointer donnee) { delete static_cast<Travail*>(donnee); });
    // The running task holds its own reference, so tache may go out of scope while travail still
    // works.
    g_task_run_in_thread(tache.get(), [](GTask* tache, gpointer, gpointer donnee, GCancellable*) {
        static_cast<Travail*>(donnee)->travail();
        // Returning a value is what schedules fin, so it must follow travail; the value itself is
        // not read.
        g_task_return_boolean(tache, TRUE);
    });
}

}  // namespace sorvenia::MiseAJour
