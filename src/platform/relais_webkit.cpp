#include "platform/relais_webkit.hpp"

#include <gio/gio.h>
#include <webkit/webkit.h>

#include "account/service.hpp"
#include "interfaces/boucle.hpp"
#include "interfaces/gobjet.hpp"
#include "vpn/adresse_relais.hpp"

namespace sorvenia {

namespace {

// One probe. The connection's completion and the time limit race; the first one decides,
// cancels the other and answers. Both hold the probe until they have run.
struct Sonde {
    std::function<void(bool)> fin;
    GObjet<GCancellable> annulation = GObjet<GCancellable>::adopter(g_cancellable_new());
    guint limite = 0;
    bool decidee = false;

    void decider(bool joignable) {
        if (decidee) return;
        decidee = true;
        if (limite) g_source_remove(std::exchange(limite, 0));
        g_cancellable_cancel(annulation.get());
        auto f = std::move(fin);
        f(joignable);
    }
};

using Tenue = std::shared_ptr<Sonde>;

void connectee(GObject* client, GAsyncResult* resultat, gpointer donnee) {
    std::unique_ptr<Tenue> sonde(static_cast<Tenue*>(donnee));
    GError* erreur = nullptr;
    // Closed as soon as it is dropped: the probe only asks whether it opens.
    auto connexion = GObjet<GSocketConnection>::adopter(
        g_socket_client_connect_finish(G_SOCKET_CLIENT(client), resultat, &erreur));
    ErreurG e(erreur);
    if ((*sonde)->decidee) return;  // the time limit came first
    (*sonde)->decider(static_cast<bool>(connexion));
}

constexpr const char* kMarque = "sorvenia-relais";

gboolean expiree(gpointer donnee) {
    auto& sonde = *static_cast<Tenue*>(donnee);
    sonde->limite = 0;  // this source ends here
    sonde->decider(false);
    return G_SOURCE_REMOVE;
}

}  // namespace

RelaisWebkit::RelaisWebkit(std::function<WebKitNetworkSession*()> session, std::chrono::milliseconds limite)
    : session_(std::move(session)), limite_(limite) {}

RelaisWebkit::~RelaisWebkit() = default;

void RelaisWebkit::joignable(const std::string& adresse, std::function<void(bool)> fin) {
    const auto lue = Vpn::lireAdresse(adresse);
    if (!lue) {
        surLaBoucle([fin = std::move(fin)] { fin(false); });
        return;
    }
    auto sonde = std::make_shared<Sonde>();
    sonde->fin = std::move(fin);
    sonde->limite = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(limite_.count()), expiree, new Tenue(sonde),
        [](gpointer p) { delete static_cast<Tenue*>(p); });
    // Plain TCP, no TLS and no proxy: whether the relay itself answers.
    auto client = GObjet<GSocketClient>::adopter(g_socket_client_new());
    g_socket_client_set_enable_proxy(client.get(), FALSE);
    auto cible = GObjet<GSocketConnectable>::adopter(g_network_address_new(lue->hote.c_str(), lue->port));
    g_socket_client_connect_async(client.get(), cible.get(), sonde->annulation.get(), connectee,
                                  new Tenue(sonde));
}

void RelaisWebkit::poser(const std::optional<std::string>& adresse) {
    WebKitNetworkSession* session = session_ ? session_() : nullptr;
    if (!session) return;
    g_object_set_data(G_OBJECT(session), kMarque, adresse ? GINT_TO_POINTER(1) : nullptr);
    if (!adresse) {
        // The session's default: the system's proxy settings, as before the relay. "No proxy"
        // would quietly bypass a proxy the user relies on for the rest of the run.
        webkit_network_session_set_proxy_settings(session, WEBKIT_NETWORK_PROXY_MODE_DEFAULT, nullptr);
        return;
    }
    // An address that cannot be read (a settings file edited by hand) still must not let the
    // pages go direct: they get a proxy on a loopback port where nothing is served.
    const auto lue = Vpn::lireAdresse(*adresse);
    const std::string proxy = lue ? "https://" + lue->hoteEtPort() : "https://127.0.0.1:9";
    // GIO's ignore entry "domain" covers the domain and every sub-domain of it.
    const std::string domaine = Service::domaine();
    const char* exceptions[] = {domaine.c_str(), nullptr};
    WebKitNetworkProxySettings* reglage =
        webkit_network_proxy_settings_new(proxy.c_str(), domaine.empty() ? nullptr : exceptions);
    webkit_network_session_set_proxy_settings(session, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, reglage);
    webkit_network_proxy_settings_free(reglage);
}

bool relaisPose(WebKitNetworkSession* session) {
    return session && g_object_get_data(G_OBJECT(session), kMarque);
}

}  // namespace sorvenia
