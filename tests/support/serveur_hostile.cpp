/*
 * Accepted connections each become a heap-allocated Connexion, which goes through one asynchronous
 * read and then alternates between ecrireSuite and its write callback until the byte limit, a
 * failed write or shutdown ends it. It all runs as GLib callbacks, so nothing moves unless the
 * main context is iterated, and the counters are shared without a lock. ecrireSuite is the one
 * place that closes and frees a connection, and there it lowers the open count on which the
 * destructor waits.
 */
#include "support/serveur_hostile.hpp"

#include <memory>

namespace sorvenia::test {

namespace {
// Compared before a write starts, not during one, so the last piece can carry a connection a
// little past this figure.
constexpr std::uint64_t kPlafond = std::uint64_t{256} << 20;
constexpr std::size_t kMorceau = 64 * 1024;
constexpr guint kGoutteMs = 50;
}  // namespace

// Lives on the heap because GIO reads and fills these buffers in place: tampon and lu must stay
// put and unchanged until the pending operation calls back.
struct ServeurHostile::Connexion {
    ServeurHostile* serveur;
    GObjet<GSocketConnection> flux;
    std::string tampon;  // what is being written
    std::string lu = std::string(4096, '\0');
    std::uint64_t envoyes = 0;
    bool entetes = false;
};

ServeurHostile::ServeurHostile(Facon facon) : facon_(facon) {
    service_ = GObjet<GSocketService>::adopter(g_socket_service_new());
    auto boucle = GObjet<GInetAddress>::adopter(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
    auto ecoute = GObjet<GSocketAddress>::adopter(g_inet_socket_address_new(boucle.get(), 0));
    GSocketAddress* effective = nullptr;
    // Port 0 asks the system for a free port, and effective tells which one it gave. If listening
    // fails, port_ stays 0 and nothing is thrown.
    if (g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), ecoute.get(), G_SOCKET_TYPE_STREAM,
                                      G_SOCKET_PROTOCOL_TCP, nullptr, &effective, nullptr)) {
        port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(effective));
        g_object_unref(effective);
    }
    entrante_ = ConnexionG(service_.get(), "incoming", +[](GSocketService*, GSocketConnection* flux, GObject*,
                                                         ServeurHostile* s) -> gboolean {
        auto* c = new Connexion{s, GObjet<GSocketConnection>::retenir(flux)};
        ++s->ouvertes_;
        // The request is read once, whatever it says; then the answer starts.
        g_input_stream_read_async(
            g_io_stream_get_input_stream(G_IO_STREAM(flux)), c->lu.data(), c->lu.size(), G_PRIORITY_DEFAULT, nullptr,
            +[](GObject* source, GAsyncResult* r, gpointer d) {
                auto* c = static_cast<Connexion*>(d);
                const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), r, nullptr);
                // A read that fails or meets the end of the stream is not counted, yet ecrireSuite
                // still runs: it has to, as it alone frees c.
                if (n > 0 && !c->serveur->fini_) ++c->serveur->requetes_;
                ecrireSuite(c);
            },
            c);
        return TRUE;
    }, this);
    g_socket_service_start(service_.get());
}

ServeurHostile::~ServeurHostile() {
    // Set before the loop below, so that the callbacks it runs close their connection instead of
    // queuing another write. The service is stopped and the handler cut first, so that no new
    // Connexion joins while waiting.
    fini_ = true;
    g_socket_service_stop(service_.get());
    entrante_.couper();
    // Connections still writing end at their next step; they hold this object until then.
    while (ouvertes_ > 0) g_main_context_iteration(nullptr, TRUE);
}

std::string ServeurHostile::adresse(const std::string& chemin) const {
    return "http://127.0.0.1:" + std::to_string(port_) + chemin;
}

void ServeurHostile::ecrireSuite(Connexion* c) {
    ServeurHostile* s = c->serveur;
    if (s->fini_ || c->envoyes >= kPlafond) {
        g_io_stream_close(G_IO_STREAM(c->flux.get()), nullptr, nullptr);
        --s->ouvertes_;
        delete c;
        return;
    }
    // For entetesSansFin the first piece is a status line without the blank line that ends a
    // header block, so the client goes on reading headers.
    if (!c->entetes) {
        c->entetes = true;
        c->tampon = s->facon_ == Facon::entetesSansFin ? "HTTP/1.1 200 OK\r\n"
                                                       : "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                                         "Connection: close\r\n\r\n";
    } else if (s->facon_ == Facon::entetesSansFin) {
        // A header line is 10 + 1000 + 2 = 1012 bytes, so the loop stops after 65 of them, at
        // 65780 bytes, the first total not below 65536.
        c->tampon.clear();
        while (c->tampon.size() < kMorceau) c->tampon += "X-Encore: " + std::string(1000, 'a') + "\r\n";
    } else if (s->facon_ == Facon::corpsSansFin) {
        c->tampon.assign(kMorceau, ' ');
    } else {
        c->tampon = " ";
    }
    // Used both as a timer callback and as a direct call. G_SOURCE_REMOVE makes the timer fire
    // once; the next ecrireSuite sets another if needed.
    const auto envoyer = +[](gpointer d) -> gboolean {
        auto* c = static_cast<Connexion*>(d);
        g_output_stream_write_all_async(
            g_io_stream_get_output_stream(G_IO_STREAM(c->flux.get())), c->tampon.data(), c->tampon.size(),
            G_PRIORITY_DEFAULT, nullptr,
            +[](GObject* source, GAsyncResult* r, gpointer d) {
                auto* c = static_cast<Connexion*>(d);
                gsize ecrits = 0;
                GError* erreur = nullptr;
                // ecrits is filled in even on failure, so a piece sent in part still counts in
                // both totals.
                const bool ok = g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), r, &ecrits, &erreur);
                g_clear_error(&erreur);
                c->envoyes += ecrits;
                c->serveur->envoyes_ += ecrits;
                if (!ok) {
                    c->serveur->coupe_ = true;
                    c->envoyes = kPlafond;  // closes at the next step
                }
                ecrireSuite(c);
            },
            c);
        return G_SOURCE_REMOVE;
    };
    // The drip waits between bytes: the client sees a live connection that never ends.
    if (s->facon_ == Facon::goutteAGoutte && c->envoyes > 0) {
        g_timeout_add(kGoutteMs, envoyer, c);
    } else {
        envoyer(c);
    }
}

}  // namespace sorvenia::test
