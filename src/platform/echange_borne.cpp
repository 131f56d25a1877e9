/*
 * Runs one HTTP exchange as a chain of asynchronous callbacks. echanger allocates the Echange and
 * arms its delay, envoyer sends, and envoye judges the headers: it either goes back to envoyer for
 * a redirection or starts the loop between lireSuite and lu that reads the body. A bare Echange
 * pointer travels through the chain with one operation pending at a time, and finir frees it.
 * After a call to finir, a callback must return without touching the pointer again.
 */
#include "platform/echange_borne.hpp"

#include <memory>

#include <libsoup/soup.h>

#include "update/manifeste.hpp"

namespace sorvenia {
namespace {

constexpr int kRedirectionsMax = 5;
constexpr gsize kMorceau = 64 * 1024;

struct Echange {
    // Borrowed, as exterieur is: no reference is taken here.
    SoupSession* session;
    GObjet<SoupMessage> message;
    GObjet<GCancellable> annulation;
    GObjet<GInputStream> corps;
    Redirections redirections;
    std::string origine;
    Bornes bornes;
    std::function<bool(const char*, std::size_t)> morceau;
    std::function<void(unsigned)> fin;
    std::uint64_t lus = 0;
    int sauts = 0;
    // The delay's source id, 0 once that source has fired or been removed.
    guint limite = 0;
    gulong relais = 0;  // the caller's cancellable, passed on to ours
    GCancellable* exterieur = nullptr;
};

void envoyer(Echange* e);

// Takes the exchange back and frees it on return. The timer and the relay go first, because their
// handlers point into the exchange or at its cancellable.
void finir(Echange* e, unsigned statut) {
    std::unique_ptr<Echange> garde(e);
    if (e->limite) g_source_remove(std::exchange(e->limite, 0));
    if (e->relais) g_cancellable_disconnect(e->exterieur, std::exchange(e->relais, 0));
    g_cancellable_cancel(e->annulation.get());
    auto fin = std::move(e->fin);
    fin(statut);
}

void lireSuite(Echange* e);

void lu(GObject* source, GAsyncResult* resultat, gpointer donnee) {
    auto* e = static_cast<Echange*>(donnee);
    GError* brute = nullptr;
    OctetsG octets(g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), resultat, &brute));
    ErreurG erreur(brute);
    // A transport error, the delay and the caller's cancellation all arrive here as a null result,
    // and all give 0.
    if (!octets) {
        finir(e, 0);
        return;
    }
    gsize taille = 0;
    const auto* d = static_cast<const char*>(g_bytes_get_data(octets.get(), &taille));
    // An empty read is the end of the body, the one place where a real status goes out: a 404
    // whose body came whole ends with 404, not 0.
    if (taille == 0) {
        finir(e, soup_message_get_status(e->message.get()));
        return;
    }
    e->lus += taille;
    // Counted before the piece is handed on, so the one that crosses the bound is never delivered.
    // With a bound of 100000 and full reads, 65536 passes and 131072 fails, though morceau already
    // holds the first piece. A body of exactly the bound is accepted.
    if (e->lus > e->bornes.corps || !e->morceau(d, taille)) {
        finir(e, 0);
        return;
    }
    lireSuite(e);
}

void lireSuite(Echange* e) {
    g_input_stream_read_bytes_async(e->corps.get(), kMorceau, G_PRIORITY_DEFAULT, e->annulation.get(), lu, e);
}

// The target of a redirection answer, resolved against the address asked; empty when there
// is none to follow.
std::string cible(Echange* e) {
    const char* ou = soup_message_headers_get_one(soup_message_get_response_headers(e->message.get()), "Location");
    if (!ou) return {};
    ChaineG depart(g_uri_to_string(soup_message_get_uri(e->message.get())));
    ChaineG resolue(g_uri_resolve_relative(depart.get(), ou, G_URI_FLAGS_ENCODED, nullptr));
    return resolue ? std::string(resolue.get()) : std::string();
}

void envoye(GObject* source, GAsyncResult* resultat, gpointer donnee) {
    auto* e = static_cast<Echange*>(donnee);
    GError* brute = nullptr;
    e->corps = GObjet<GInputStream>::adopter(soup_session_send_finish(SOUP_SESSION(source), resultat, &brute));
    ErreurG erreur(brute);
    if (!e->corps) {
        finir(e, 0);
        return;
    }
    const guint statut = soup_message_get_status(e->message.get());
    // With Redirections::aucune a 3xx goes on below and its body is read like any other. When
    // redirections are followed, a 304 has no Location and so ends with 0.
    if (SOUP_STATUS_IS_REDIRECTION(statut) && e->redirections == Redirections::dansLOrigine) {
        const std::string suite = cible(e);
        // The count goes up before it is compared: the fifth hop is followed, the sixth refused.
        // Each target is compared with the origin given at the start, not with the previous hop.
        if (suite.empty() || ++e->sauts > kRedirectionsMax || !MiseAJour::memeOrigine(suite, e->origine)) {
            finir(e, 0);
            return;
        }
        // A fresh GET: headers or a body set on the first message are not carried over.
        SoupMessage* prochain = soup_message_new("GET", suite.c_str());
        if (!prochain) {
            finir(e, 0);
            return;
        }
        e->message = GObjet<SoupMessage>::adopter(prochain);
        e->corps = {};
        envoyer(e);
        return;
    }
    // A declared length past the bound is not worth reading.
    const goffset annonce = soup_message_headers_get_content_length(soup_message_get_response_headers(e->message.get()));
    // libsoup gives 0 when no length is declared; such a body is bounded only by the count in lu.
    if (annonce > 0 && static_cast<std::uint64_t>(annonce) > e->bornes.corps) {
        finir(e, 0);
        return;
    }
    lireSuite(e);
}

void envoyer(Echange* e) {
    // Set again for each hop, since each has a new message; without it libsoup would follow by
    // itself, past the origin check.
    soup_message_add_flags(e->message.get(), SOUP_MESSAGE_NO_REDIRECT);
    soup_session_send_async(e->session, e->message.get(), G_PRIORITY_DEFAULT, e->annulation.get(), envoye, e);
}

}  // namespace

void echanger(SoupSession* session, GObjet<SoupMessage> message, GCancellable* annulation, Redirections redirections,
              std::string origine, Bornes bornes, std::function<bool(const char*, std::size_t)> morceau,
              std::function<void(unsigned)> fin) {
    // The values follow the order of Echange's fields, the empty braces standing for corps; the
    // fields after fin keep their defaults.
    auto* e = new Echange{session, std::move(message), GObjet<GCancellable>::adopter(g_cancellable_new()), {},
                          redirections, std::move(origine), bornes, std::move(morceau), std::move(fin)};
    // The delay only cancels: the operation in flight then ends, and with it the exchange.
    e->limite = g_timeout_add(static_cast<guint>(bornes.delai.count()), [](gpointer d) -> gboolean {
        auto* e = static_cast<Echange*>(d);
        // Returning G_SOURCE_REMOVE destroys the source, so its id is forgotten lest finir remove
        // it a second time.
        e->limite = 0;
        g_cancellable_cancel(e->annulation.get());
        return G_SOURCE_REMOVE;
    }, e);
    if (annulation) {
        e->exterieur = annulation;
        // If annulation is already cancelled, GLib runs the handler at once and returns 0. The
        // request then starts on a cancelled cancellable and ends through finir like the others.
        e->relais = g_cancellable_connect(annulation, G_CALLBACK(+[](GCancellable*, gpointer d) {
            g_cancellable_cancel(static_cast<GCancellable*>(d));
        }), e->annulation.get(), nullptr);
    }
    envoyer(e);
}

}  // namespace sorvenia
