/*
 * Sends GET requests through libsoup and runs blocking work on a GLib worker thread, each ending
 * in a completion callback. A request's state is a heap object passed from callback to callback as
 * the user pointer, and the last callback frees it. An address that libsoup cannot parse is
 * answered at once, inside the call, so a caller must be ready for `fin` before it asks. Downloads
 * go from the network stream to the file without the whole body being held in memory.
 */
#include "platform/mise_a_jour_reseau.hpp"

#include <gio/gio.h>
#include <libsoup/soup.h>

#include "interfaces/gobjet.hpp"
#include "update/version.hpp"

namespace sorvenia::MiseAJour {
namespace {

// That is 1,048,576 bytes; a body of exactly this size still passes.
constexpr gsize kManifesteMax = 1 << 20;

SoupSession* session() {
    // Lives as long as the process, as the update's state does.
    static GObjet<SoupSession> s = GObjet<SoupSession>::adopter(soup_session_new_with_options(
        "timeout", 60u, "idle-timeout", 60u, "user-agent", ("SORVENIA/" + versionDuNavigateur()).c_str(), nullptr));
    return s.get();
}

struct Lecture {
    GObjet<SoupMessage> message;
    std::function<void(std::optional<std::string>)> fin;
};

struct Telechargement {
    GObjet<SoupMessage> message;
    GObjet<GFileOutputStream> sortie;
    std::filesystem::path fichier;
    std::function<void(bool)> fin;
};

// A download that was sent ends here, once, whether it succeeded or not. The file is removed
// before `fin` hears of the failure, and `garde` frees the state only after `fin` has returned,
// since `fin` is stored in it.
void finirTelechargement(Telechargement* t, bool reussi) {
    std::unique_ptr<Telechargement> garde(t);
    if (!reussi) {
        std::error_code e;
        std::filesystem::remove(t->fichier, e);
    }
    t->fin(reussi);
}

struct Travail {
    std::function<void()> travail;
    std::function<void()> fin;
};

}  // namespace

void lire(const std::string& url, std::function<void(std::optional<std::string>)> fin) {
    SoupMessage* message = soup_message_new("GET", url.c_str());
    if (!message) {
        fin(std::nullopt);
        return;
    }
    auto* l = new Lecture{GObjet<SoupMessage>::adopter(message), std::move(fin)};
    soup_session_send_and_read_async(
        session(), message, G_PRIORITY_DEFAULT, nullptr,
        [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
            std::unique_ptr<Lecture> l(static_cast<Lecture*>(donnee));
            GError* brute = nullptr;
            OctetsG octets(soup_session_send_and_read_finish(SOUP_SESSION(source), resultat, &brute));
            ErreurG erreur(brute);
            if (!octets || g_bytes_get_size(octets.get()) > kManifesteMax) {
                l->fin(std::nullopt);
                return;
            }
            gsize taille = 0;
            // The data pointer may be null for an empty body, which is given as an empty string
            // and not as a missing answer.
            const auto* d = static_cast<const char*>(g_bytes_get_data(octets.get(), &taille));
            l->fin(std::string(d ? d : "", taille));
        },
        l);
}

void telecharger(const std::string& url, const std::filesystem::path& fichier, std::function<void(bool)> fin) {
    SoupMessage* message = soup_message_new("GET", url.c_str());
    if (!message) {
        fin(false);
        return;
    }
    auto* t = new Telechargement{GObjet<SoupMessage>::adopter(message), {}, fichier, std::move(fin)};
    soup_session_send_async(
        session(), message, G_PRIORITY_DEFAULT, nullptr,
        [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
            auto* t = static_cast<Telechargement*>(donnee);
            GError* brute = nullptr;
            GObjet<GInputStream> entree =
                GObjet<GInputStream>::adopter(soup_session_send_finish(SOUP_SESSION(source), resultat, &brute));
            ErreurG erreur(brute);
            const guint statut = soup_message_get_status(t->message.get());
            // The status is checked before the file is opened, so the body of an error page is not
            // written to disk.
            if (!entree || statut < 200 || statut >= 300) {
                finirTelechargement(t, false);
                return;
            }
            GObjet<GFile> fichier = GObjet<GFile>::adopter(g_file_new_for_path(t->fichier.c_str()));
            brute = nullptr;
            t->sortie = GObjet<GFileOutputStream>::adopter(
                g_file_replace(fichier.get(), nullptr, FALSE, G_FILE_CREATE_PRIVATE, nullptr, &brute));
            ErreurG erreurFichier(brute);
            if (!t->sortie) {
                finirTelechargement(t, false);
                return;
            }
            // The splice closes both streams before it completes, so the file is no longer being
            // written when `fin` goes to use it.
            g_output_stream_splice_async(
                G_OUTPUT_STREAM(t->sortie.get()), entree.get(),
                static_cast<GOutputStreamSpliceFlags>(G_OUTPUT_STREAM_SPLICE_CLOSE_SOURCE |
                                                      G_OUTPUT_STREAM_SPLICE_CLOSE_TARGET),
                G_PRIORITY_DEFAULT, nullptr,
                [](GObject* sortie, GAsyncResult* r, gpointer donnee) {
                    GError* e = nullptr;
                    const gssize n = g_output_stream_splice_finish(G_OUTPUT_STREAM(sortie), r, &e);
                    ErreurG erreur(e);
                    finirTelechargement(static_cast<Telechargement*>(donnee), n >= 0);
                },
                t);
        },
        t);
}

// The work's result travels in whatever the two closures share, not in the task, whose `TRUE` only
// triggers the completion. GTask runs that completion in the main context that was the thread's
// default where the task was created, so this must be called on the main thread. The running task
// holds its own reference, so the local one may go when this function returns.
void enArrierePlan(std::function<void()> travail, std::function<void()> fin) {
    auto* t = new Travail{std::move(travail), std::move(fin)};
    GObjet<GTask> tache = GObjet<GTask>::adopter(g_task_new(
        nullptr, nullptr,
        [](GObject*, GAsyncResult*, gpointer donnee) { static_cast<Travail*>(donnee)->fin(); }, t));
    // Freed with the task, after the completion ran.
    g_task_set_task_data(tache.get(), t, [](gpointer donnee) { delete static_cast<Travail*>(donnee); });
    g_task_run_in_thread(tache.get(), [](GTask* tache, gpointer, gpointer donnee, GCancellable*) {
        static_cast<Travail*>(donnee)->travail();
        g_task_return_boolean(tache, TRUE);
    });
}

}  // namespace sorvenia::MiseAJour
