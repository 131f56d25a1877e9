/*
 * A libsoup server on a loopback port has a single handler, repondre, which records the request,
 * checks the path's protection, looks up its page and answers at once or slowly. A slow answer is
 * handed to a Filet, which a timer drives and which frees itself when the message finishes. page,
 * lente and proteger fill maps keyed by path, which repondre reads on every request, so a later
 * registration changes later answers. Handler and timers run on the main loop, without locks.
 */
#include "support/serveur_local.hpp"

#include <algorithm>
#include <stdexcept>

#include <libsoup/soup.h>

namespace sorvenia::test {

ServeurLocal::ServeurLocal() {
    serveur_ = soup_server_new(nullptr, nullptr);
    // A null path makes this the handler for every path. The cast is needed because repondre is
    // declared with void* where libsoup has its own types, which keeps libsoup out of the header.
    soup_server_add_handler(serveur_, nullptr,
                            reinterpret_cast<SoupServerCallback>(&ServeurLocal::repondre), this, nullptr);
    GError* erreur = nullptr;
    GInetAddress* boucle = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* adresse = g_inet_socket_address_new(boucle, 0);
    const bool ok = soup_server_listen(serveur_, adresse, static_cast<SoupServerListenOptions>(0), &erreur);
    g_object_unref(adresse);
    g_object_unref(boucle);
    if (!ok) {
        const std::string message = erreur ? erreur->message : "?";
        g_clear_error(&erreur);
        throw std::runtime_error("local server: " + message);
    }
    // The server was asked for port 0, so the real port is known only from the URI it now reports.
    // The list and its elements belong to the caller, hence the full free.
    GSList* uris = soup_server_get_uris(serveur_);
    if (uris) port_ = static_cast<unsigned>(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

std::string ServeurLocal::adresse(const std::string& chemin, const std::string& hote) const {
    return "http://" + hote + ":" + std::to_string(port_) + chemin;
}

void ServeurLocal::page(const std::string& chemin, const std::string& type, const std::string& corps,
                        std::vector<std::pair<std::string, std::string>> entetes) {
    // Replaces whatever the path served before. morceau keeps its default of 0, which repondre
    // takes to mean an answer sent at once.
    pages_[chemin] = Page{type, corps, std::move(entetes)};
}

void ServeurLocal::lente(const std::string& chemin, const std::string& type, std::size_t taille, std::size_t morceau,
                         std::chrono::milliseconds intervalle, std::optional<std::size_t> coupure,
                         std::vector<std::pair<std::string, std::string>> entetes) {
    std::string corps(taille, '\0');
    // The letters a to z repeat, so a byte tells its place modulo 26: byte 27 is 'b'. A test can
    // thus check that pieces were joined correctly.
    for (std::size_t i = 0; i < taille; ++i) corps[i] = static_cast<char>('a' + i % 26);
    // A morceau of 0 is raised to 1, since 0 marks an ordinary page and the answer would no longer
    // be slow.
    pages_[chemin] = Page{type, std::move(corps), std::move(entetes), std::max<std::size_t>(1, morceau), intervalle, coupure};
}

// One slow answer under way: a timer adds a piece to the paused message until all went, or
// cuts the connection; it stops when the message ends (the client went away).
struct ServeurLocal::Filet {
    SoupServerMessage* message;
    std::string corps;
    std::size_t envoye = 0, morceau;
    std::optional<std::size_t> coupure;
    // Points to the server's own set, so fini can take this object out of it. The server must
    // therefore outlive its Filets, which its destructor ensures.
    std::set<Filet*>* filets;
    // Zero when no timer is running. suivant clears it before returning G_SOURCE_REMOVE, because
    // fini would otherwise remove a source that GLib has already destroyed.
    guint minuterie = 0;
    gulong fin = 0;

    static gboolean suivant(gpointer donnee) {
        auto* f = static_cast<Filet*>(donnee);
        // Tested before sending, so the cut falls after a whole piece: with pieces of 1000 and a
        // coupure of 2500, 3000 bytes go out and the fourth tick cuts. A body that is complete
        // before the limit is seen is never cut.
        if (f->coupure && f->envoye >= *f->coupure) {
            // Cleared before the connection is taken, since ending the message can run fini and
            // free f; nothing below touches f again.
            f->minuterie = 0;
            // Closed cleanly, as a server that stops in the middle does.
            if (GIOStream* flux = soup_server_message_steal_connection(f->message)) {
                g_io_stream_close(flux, nullptr, nullptr);
                g_object_unref(flux);
            }
            return G_SOURCE_REMOVE;
        }
        // The last piece may be shorter: a body of 2500 in pieces of 1000 goes out as 1000, 1000
        // and 500. An empty body gives 0 here and is completed on the first tick.
        const std::size_t n = std::min(f->morceau, f->corps.size() - f->envoye);
        SoupMessageBody* corps = soup_server_message_get_response_body(f->message);
        soup_message_body_append(corps, SOUP_MEMORY_COPY, f->corps.data() + f->envoye, n);
        f->envoye += n;
        const bool tout = f->envoye >= f->corps.size();
        if (tout) soup_message_body_complete(corps);
        soup_server_message_unpause(f->message);
        if (!tout) return G_SOURCE_CONTINUE;
        f->minuterie = 0;
        return G_SOURCE_REMOVE;
    }
    // Runs from the "finished" signal or from the server's destructor, which passes null for the
    // message; that is why it uses f->message. The handler is disconnected before the reference is
    // dropped, so it cannot run again on a freed f.
    static void fini(SoupServerMessage*, Filet* f) {
        f->filets->erase(f);
        if (f->minuterie) g_source_remove(f->minuterie);
        g_signal_handler_disconnect(f->message, f->fin);
        g_object_unref(f->message);
        delete f;
    }
};

// Slow answers go first, while filets_ and the server still exist, so no timer or signal is left
// pointing at them. fini erases its argument from the set, which is what ends the loop.
ServeurLocal::~ServeurLocal() {
    while (!filets_.empty()) Filet::fini(nullptr, *filets_.begin());
    soup_server_disconnect(serveur_);
    g_object_unref(serveur_);
}

void ServeurLocal::proteger(const std::string& chemin, const std::string& royaume, const std::string& utilisateur,
                            const std::string& motDePasse) {
    // The whole header value is worked out once and later compared as text: user "a" with password
    // "b" gives "a:b", so "Basic YTpi".
    const std::string paire = utilisateur + ":" + motDePasse;
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(paire.data()), paire.size());
    protections_[chemin] = {royaume, std::string("Basic ") + b64};
    g_free(b64);
}

bool ServeurLocal::atteint(const std::string& hote, const std::string& debutChemin) const {
    for (const RequeteRecue& r : requetes_) {
        const std::string sansPort = r.hote.substr(0, r.hote.rfind(':'));
        if (sansPort == hote && r.chemin.rfind(debutChemin, 0) == 0) return true;
    }
    return false;
}

void ServeurLocal::repondre(SoupServer*, void* brut, const char* chemin, void*, void* donnee) {
    auto* self = static_cast<ServeurLocal*>(donnee);
    auto* message = static_cast<SoupServerMessage*>(brut);
    const char* hote = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Host");
    GUri* uri = soup_server_message_get_uri(message);
    std::string complet = chemin ? chemin : "";
    if (const char* q = g_uri_get_query(uri)) complet += std::string("?") + q;
    // Recorded before the protection and page lookups, so requests answered 401 or 404 appear in
    // the list too.
    self->requetes_.push_back({hote ? hote : "", complet});

    if (const auto p = self->protections_.find(chemin ? chemin : ""); p != self->protections_.end()) {
        const char* donne =
            soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Authorization");
        if (!donne || p->second.attendu != donne) {
            const std::string defi = "Basic realm=\"" + p->second.royaume + "\"";
            soup_message_headers_replace(soup_server_message_get_response_headers(message), "WWW-Authenticate",
                                         defi.c_str());
            static const char refus[] = "<title>Refusé</title>refus";
            soup_server_message_set_status(message, 401, nullptr);
            soup_server_message_set_response(message, "text/html; charset=utf-8", SOUP_MEMORY_STATIC, refus, sizeof refus - 1);
            return;
        }
    }
    const auto trouve = self->pages_.find(chemin ? chemin : "");
    if (trouve == self->pages_.end()) {
        soup_server_message_set_status(message, 404, nullptr);
        soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_COPY, "absent", 6);
        return;
    }
    const Page& p = trouve->second;
    SoupMessageHeaders* entetes = soup_server_message_get_response_headers(message);
    soup_message_headers_replace(entetes, "Cache-Control", "no-store");
    // Applied after the default Cache-Control and by replacement, so a page can set its own value
    // for it.
    for (const auto& [nom, valeur] : p.entetes) soup_message_headers_replace(entetes, nom.c_str(), valeur.c_str());
    // A page given a Location header is a redirection.
    const bool redirige = soup_message_headers_get_one(entetes, "Location") != nullptr;
    soup_server_message_set_status(message, redirige ? 302 : 200, nullptr);
    if (p.morceau > 0) {
        soup_message_headers_set_content_type(entetes, p.type.c_str(), nullptr);
        // The full length is announced even when a coupure will stop the body sooner, so the
        // client can tell that bytes are missing.
        soup_message_headers_set_content_length(entetes, static_cast<goffset>(p.corps.size()));
        // Cut short, as an HTTP/1.0 server that stops in the middle: the engine sees the
        // connection close where the body might have ended.
        if (p.coupure) soup_server_message_set_http_version(message, SOUP_HTTP_1_0);
        // Takes its own copy of the body, so registering the path again does not disturb an answer
        // under way.
        auto* f = new Filet{message, p.corps, 0, p.morceau, p.coupure, &self->filets_};
        self->filets_.insert(f);
        g_object_ref(message);
        f->fin = g_signal_connect(message, "finished", G_CALLBACK(Filet::fini), f);
        f->minuterie = g_timeout_add(static_cast<guint>(p.intervalle.count()), &Filet::suivant, f);
        // Holds the message back until the timer adds the first piece, one interval from now. The
        // reference taken above keeps it alive until fini.
        soup_server_message_pause(message);
        return;
    }
    soup_server_message_set_response(message, p.type.c_str(), SOUP_MEMORY_COPY, p.corps.data(), p.corps.size());
}

}  // namespace sorvenia::test
