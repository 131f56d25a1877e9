#pragma once
// A plain HTTP server for engine tests that, like most, answers whatever is not HTTP (a TLS
// greeting) at once with a 400, and any GET with one page; libsoup's own server waits instead
// for the end of headers that never come.

#include <string>

#include <gio/gio.h>

#include "interfaces/gobjet.hpp"

namespace sorvenia::test {
class ServeurHttpBrut {
public:
    // `annonce`: the length the headers give, when not the body's own (a longer one: the
    // connection then ends before the page does).
    explicit ServeurHttpBrut(std::string corps, std::size_t annonce = 0)
        : corps_(std::move(corps)), annonce_(annonce ? annonce : corps_.size()) {
        service_ = GObjet<GSocketService>::adopter(g_socket_service_new());
        auto boucle = GObjet<GInetAddress>::adopter(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
        auto ecoute = GObjet<GSocketAddress>::adopter(g_inet_socket_address_new(boucle.get(), 0));
        GSocketAddress* effective = nullptr;
        if (g_socket_listener_add_address(G_SOCKET_LISTENER(service_.get()), ecoute.get(), G_SOCKET_TYPE_STREAM,
                                          G_SOCKET_PROTOCOL_TCP, nullptr, &effective, nullptr)) {
            port_ = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(effective));
            g_object_unref(effective);
        }
        connexion_ = ConnexionG(service_.get(), "incoming", +[](GSocketService*, GSocketConnection* c, GObject*,
                                                             ServeurHttpBrut* s) -> gboolean {
            g_object_ref(c);
            auto* tampon = new char[4096];
            g_input_stream_read_async(
                g_io_stream_get_input_stream(G_IO_STREAM(c)), tampon, 4096, G_PRIORITY_DEFAULT, nullptr,
                +[](GObject* flux, GAsyncResult* r, gpointer d) {
                    auto* c = static_cast<GSocketConnection*>(d);
                    const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(flux), r, nullptr);
                    auto* s = static_cast<ServeurHttpBrut*>(g_object_get_data(G_OBJECT(c), "serveur"));
                    auto* tampon = static_cast<char*>(g_object_get_data(G_OBJECT(c), "tampon"));
                    const bool http = n > 4 && std::string(tampon, 4) == "GET ";
                    const std::string reponse =
                        // A shorter body than said on a connection kept open: the engine sees it cut.
                        http ? "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" +
                                   std::string(s->annonce_ == s->corps_.size() ? "Connection: close\r\n" : "") +
                                   "Content-Length: " +
                                   std::to_string(s->annonce_) + "\r\n\r\n" + s->corps_
                             : std::string("HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
                    g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(c)), reponse.data(),
                                              reponse.size(), nullptr, nullptr, nullptr);
                    g_io_stream_close(G_IO_STREAM(c), nullptr, nullptr);
                    delete[] tampon;
                    g_object_unref(c);
                },
                c);
            g_object_set_data(G_OBJECT(c), "serveur", s);
            g_object_set_data(G_OBJECT(c), "tampon", tampon);
            return TRUE;
        }, this);
        g_socket_service_start(service_.get());
    }
    ~ServeurHttpBrut() { g_socket_service_stop(service_.get()); connexion_.couper(); }
    unsigned port() const { return port_; }

private:
    std::string corps_;
    std::size_t annonce_;
    GObjet<GSocketService> service_;
    ConnexionG connexion_;
    unsigned port_ = 0;
};

}  // namespace sorvenia::test
