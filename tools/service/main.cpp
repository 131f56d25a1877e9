// sorvenia-service: the local stand-in of the online service, over HTTPS on loopback.
//
//   sorvenia-service --certificat CERT.pem --cle CLE.pem [--port N] [--archives DOSSIER]
//                    [--relais URL] [--jeton-entree]
//
// Prints "signature NAME BASE64" (the public half of the key it signs its manifests with, made
// at start), then "service PORT" and "controle PORT" on standard output once it listens (port
// 0, the default, lets the system pick). The control channel is plain HTTP on 127.0.0.1 (see
// Service::controler). --jeton-entree reads one accepted token from the first line of
// standard input, so that it never shows in the process list. Stops on SIGTERM or SIGINT.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <glib-unix.h>
#include <libsoup/soup.h>

#include "service.hpp"

using sorvenia::outil::Reponse;
using sorvenia::outil::Requete;
using sorvenia::outil::Service;

namespace {

struct Contexte {
    Service* service;
    bool controle;
};

Requete lireRequete(SoupServerMessage* message, const char* chemin) {
    SoupMessageHeaders* entetes = soup_server_message_get_request_headers(message);
    const char* hote = soup_message_headers_get_one(entetes, "Host");
    const char* autorisation = soup_message_headers_get_one(entetes, "Authorization");
    const char* type = soup_message_headers_get_one(entetes, "Content-Type");
    Requete r{soup_server_message_get_method(message), chemin ? chemin : "", hote ? hote : "",
              autorisation ? autorisation : "", "", type ? type : ""};
    if (SoupMessageBody* corps = soup_server_message_get_request_body(message)) {
        GBytes* octets = soup_message_body_flatten(corps);
        gsize taille = 0;
        const auto* donnees = static_cast<const char*>(g_bytes_get_data(octets, &taille));
        if (donnees) r.corps.assign(donnees, taille);
        g_bytes_unref(octets);
    }
    return r;
}

void ecrire(SoupServerMessage* message, const Reponse& reponse) {
    soup_message_headers_replace(soup_server_message_get_response_headers(message), "Cache-Control", "no-store");
    soup_server_message_set_status(message, static_cast<guint>(reponse.statut), nullptr);
    if (!reponse.emplacement.empty())
        soup_message_headers_replace(soup_server_message_get_response_headers(message), "Location",
                                     reponse.emplacement.c_str());
    soup_server_message_set_response(message, reponse.type.c_str(), SOUP_MEMORY_COPY, reponse.corps.data(),
                                     reponse.corps.size());
}

struct EnAttente {
    SoupServerMessage* message;
    Reponse reponse;
};

void repondre(SoupServer*, SoupServerMessage* message, const char* chemin, GHashTable*, gpointer donnee) {
    auto* contexte = static_cast<Contexte*>(donnee);
    const Requete requete = lireRequete(message, chemin);
    if (contexte->controle) {
        ecrire(message, contexte->service->controler(requete));
        return;
    }
    Reponse reponse = contexte->service->repondre(requete);
    if (reponse.rien) {
        // The client sees the connection close without a status line.
        GIOStream* flux = soup_server_message_steal_connection(message);
        g_io_stream_close(flux, nullptr, nullptr);
        g_object_unref(flux);
        return;
    }
    const auto retard = contexte->service->retard();
    if (retard.count() == 0) {
        ecrire(message, reponse);
        return;
    }
    soup_server_message_pause(message);
    auto* attente = new EnAttente{SOUP_SERVER_MESSAGE(g_object_ref(message)), std::move(reponse)};
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(retard.count()),
                       [](gpointer p) -> gboolean {
                           auto* a = static_cast<EnAttente*>(p);
                           ecrire(a->message, a->reponse);
                           soup_server_message_unpause(a->message);
                           return G_SOURCE_REMOVE;
                       },
                       attente,
                       [](gpointer p) {
                           auto* a = static_cast<EnAttente*>(p);
                           g_object_unref(a->message);
                           delete a;
                       });
}

unsigned ecouter(SoupServer* serveur, SoupServerListenOptions options, unsigned port) {
    GInetAddress* boucle = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* adresse = g_inet_socket_address_new(boucle, static_cast<guint16>(port));
    GError* erreur = nullptr;
    const bool ok = soup_server_listen(serveur, adresse, options, &erreur);
    g_object_unref(adresse);
    g_object_unref(boucle);
    if (!ok) {
        std::cerr << "sorvenia-service: listen: " << erreur->message << "\n";
        g_error_free(erreur);
        std::exit(1);
    }
    unsigned choisi = 0;
    GSList* uris = soup_server_get_uris(serveur);
    if (uris) choisi = static_cast<unsigned>(g_uri_get_port(static_cast<GUri*>(uris->data)));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    return choisi;
}

[[noreturn]] void usage() {
    std::cerr << "usage: sorvenia-service --certificat CERT.pem --cle CLE.pem [--port N] [--archives DOSSIER]"
                 " [--relais URL] [--jeton-entree]\n";
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    std::string certificat, cle, archives = ".", relais = "https://127.0.0.1:3129";
    unsigned port = 0;
    bool jetonEntree = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto suivant = [&]() -> std::string {
            if (i + 1 >= argc) usage();
            return argv[++i];
        };
        if (a == "--certificat") certificat = suivant();
        else if (a == "--cle") cle = suivant();
        else if (a == "--archives") archives = suivant();
        else if (a == "--relais") relais = suivant();
        else if (a == "--port") port = static_cast<unsigned>(std::stoul(suivant()));
        else if (a == "--jeton-entree") jetonEntree = true;
        else usage();
    }
    if (certificat.empty() || cle.empty()) usage();

    GError* erreur = nullptr;
    GTlsCertificate* tls = g_tls_certificate_new_from_files(certificat.c_str(), cle.c_str(), &erreur);
    if (!tls) {
        std::cerr << "sorvenia-service: certificate: " << erreur->message << "\n";
        g_error_free(erreur);
        return 1;
    }

    Service service(archives, relais);
    if (jetonEntree) {
        std::string jeton;
        std::getline(std::cin, jeton);
        service.accepter(jeton);
    }

    Contexte public_{&service, false}, controle{&service, true};
    SoupServer* https = soup_server_new("tls-certificate", tls, nullptr);
    SoupServer* http = soup_server_new(nullptr, nullptr);
    g_object_unref(tls);
    soup_server_add_handler(https, nullptr, repondre, &public_, nullptr);
    soup_server_add_handler(http, nullptr, repondre, &controle, nullptr);
    const unsigned portService = ecouter(https, SOUP_SERVER_LISTEN_HTTPS, port);
    const unsigned portControle = ecouter(http, static_cast<SoupServerListenOptions>(0), 0);
    std::printf("signature %s %s\nservice %u\ncontrole %u\n", service.cle().nom.c_str(),
                service.cle().publiqueBase64().c_str(), portService, portControle);
    std::fflush(stdout);

    GMainLoop* boucle = g_main_loop_new(nullptr, FALSE);
    const auto arreter = [](gpointer b) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(b));
        return G_SOURCE_CONTINUE;
    };
    g_unix_signal_add(SIGTERM, arreter, boucle);
    g_unix_signal_add(SIGINT, arreter, boucle);
    g_main_loop_run(boucle);

    soup_server_disconnect(https);
    soup_server_disconnect(http);
    g_object_unref(https);
    g_object_unref(http);
    g_main_loop_unref(boucle);
    return 0;
}
