/*
 * The constructor does nearly all the work: it has a script make the CA and server certificates,
 * loads the result, and starts a libsoup server with one handler that counts requests and returns
 * the same page. The Confiance value decides which CA signs, or that there is no TLS at all.
 * Failures in these steps are thrown as runtime_error, so a constructed object is listening.
 * Requests are answered only while the main loop runs.
 */
#include "support/serveur_tls.hpp"

#include <stdexcept>

#include <libsoup/soup.h>

#include "support/processus_enfant.hpp"

namespace sorvenia::test {

namespace fs = std::filesystem;

namespace {

// Blocks until the script ends. argv borrows the strings of arguments, which outlive the call, and
// needs its closing null pointer.
void lancerScript(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    gint statut = 0;
    GError* erreur = nullptr;
    // Two different failures end up here: the script could not be started, or it ran and ended
    // with a non-zero code or a signal. statut is a raw wait status, so it goes through GLib's
    // check rather than a comparison with 0.
    if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr, &statut,
                      &erreur) ||
        !g_spawn_check_wait_status(statut, nullptr)) {
        g_clear_error(&erreur);
        throw std::runtime_error("certificats.sh failed");
    }
}

}  // namespace

ServeurTls::ServeurTls(const fs::path& dossier, Confiance confiance, std::string corps, unsigned port)
    : tls_(confiance != Confiance::clair), corps_(std::move(corps)) {
    GTlsCertificate* certificat = nullptr;
    if (tls_) {
        fs::path autorite;
        if (confiance == Confiance::autoriteTest) {
            autorite = autoriteTest(dossier);
        } else {
            autorite = dossier / "autorite-inconnue";
            lancerScript({SORVENIA_SOURCE_DIR "/scripts/certificats.sh", "autorite", autorite.string()});
        }
        // The two kinds of certificate get separate directories, as do their CAs, so servers of
        // both kinds can share one dossier without overwriting each other's keys.
        const fs::path serveur = dossier / (confiance == Confiance::autoriteTest ? "serveur-test" : "serveur-inconnu");
        certificatServeur(autorite, serveur);
        GError* erreur = nullptr;
        certificat = g_tls_certificate_new_from_files((serveur / "serveur.pem").c_str(),
                                                      (serveur / "serveur.key").c_str(), &erreur);
        if (!certificat) {
            const std::string message = erreur ? erreur->message : "?";
            g_clear_error(&erreur);
            throw std::runtime_error("certificate: " + message);
        }
    }
    // The server holds its own reference to the certificate, so the local one is dropped just
    // after. In clear mode certificat is still null and the property is not passed.
    serveur_ = tls_ ? soup_server_new("tls-certificate", certificat, nullptr) : soup_server_new(nullptr, nullptr);
    if (certificat) g_object_unref(certificat);
    soup_server_add_handler(
        serveur_, nullptr,
        +[](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer donnee) {
            auto* self = static_cast<ServeurTls*>(donnee);
            // Reached once a request has been read, so a client that rejects the certificate
            // during the handshake leaves the count unchanged.
            ++self->requetes_;
            soup_server_message_set_status(message, 200, nullptr);
            soup_message_headers_replace(soup_server_message_get_response_headers(message), "Cache-Control",
                                         "no-store");
            soup_server_message_set_response(message, "text/html", SOUP_MEMORY_COPY, self->corps_.data(),
                                             self->corps_.size());
        },
        this, nullptr);
    GInetAddress* boucle = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    // port must fit in 16 bits, as the cast would drop the rest. With 0 the system chooses, and
    // the port is read back from the server's URI below.
    GSocketAddress* adresse = g_inet_socket_address_new(boucle, static_cast<guint16>(port));
    GError* erreur = nullptr;
    // The option has to agree with how the server was created: HTTPS listening needs the
    // certificate given above, and empty options mean plain HTTP.
    const bool ok = soup_server_listen(serveur_, adresse, tls_ ? SOUP_SERVER_LISTEN_HTTPS : SoupServerListenOptions{},
                                       &erreur);
    g_object_unref(adresse);
    g_object_unref(boucle);
    if (!ok) {
        const std::string message = erreur ? erreur->message : "?";
        g_clear_error(&erreur);
        throw std::runtime_error("https server: " + message);
    }
    GSList* uris = soup_server_get_uris(serveur_);
    if (uris) port_ = static_cast<unsigned>(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
}

ServeurTls::~ServeurTls() {
    soup_server_disconnect(serveur_);
    g_object_unref(serveur_);
}

std::string ServeurTls::adresse(const std::string& chemin, const std::string& hote) const {
    return std::string(tls_ ? "https://" : "http://") + hote + ":" + std::to_string(port_) + chemin;
}

}  // namespace sorvenia::test
