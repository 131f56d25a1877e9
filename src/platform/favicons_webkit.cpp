/*
 * Finds a page's icon in WebKit's favicon store and delivers it either as the browser's own
 * reduced image or as a PNG answering a request of the internal scheme. Both ways go through
 * texture for the lookup, then through reduireIcone or encoderIcone for the pixels. The store's
 * lookup takes the cancellable but the conversion does not, so cancellation is checked again once
 * the pixels are ready. Favicons must have been enabled on the session first, or lookups find no
 * store and answer with no icon.
 */
#include "platform/favicons_webkit.hpp"

#include <memory>
#include <optional>

#include <webkit/webkit.h>

#include "engine/logique/adresse_icone.hpp"
#include "interfaces/gobjet.hpp"
#include "platform/icone_webkit.hpp"

namespace sorvenia {

namespace {

// Null without a session, and also while favicons are disabled on it.
WebKitFaviconDatabase* base(WebKitNetworkSession* session) {
    if (!session) return nullptr;
    return webkit_website_data_manager_get_favicon_database(webkit_network_session_get_website_data_manager(session));
}

// The store's texture for `page`, or null; `fin` never runs once `annulation` is cancelled.
void texture(WebKitNetworkSession* session, const std::string& page, GCancellable* annulation,
             std::function<void(GdkTexture*)> fin) {
    WebKitFaviconDatabase* db = base(session);
    // Without a store the answer comes at once, before texture returns; otherwise it comes later
    // from the main loop.
    if (!db) {
        fin(nullptr);
        return;
    }
    // The C callback carries a single pointer, so the function moves to the heap. The callback
    // takes it back into a unique_ptr first of all, which frees it on the cancelled path too.
    auto* attente = new std::function<void(GdkTexture*)>(std::move(fin));
    webkit_favicon_database_get_favicon(
        db, page.c_str(), annulation,
        [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
            std::unique_ptr<std::function<void(GdkTexture*)>> f(static_cast<std::function<void(GdkTexture*)>*>(donnee));
            GError* brute = nullptr;
            auto t = GObjet<GdkTexture>::adopter(
                webkit_favicon_database_get_favicon_finish(WEBKIT_FAVICON_DATABASE(source), resultat, &brute));
            ErreurG erreur(brute);
            // Leaving without the call still destroys the function, and with it whatever it
            // captured, such as the request held by servirIcone.
            if (erreur && g_error_matches(erreur.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
            (*f)(t.get());  // none known is an error of the store's: the same as no icon
        },
        attente);
}

void repondre(WebKitURISchemeRequest* requete, int statut, const char* raison, std::string contenu) {
    // Read before the move below empties the string.
    const gsize taille = contenu.size();
    // The bytes point into this string instead of copying it, and their free function deletes it.
    // data() must be taken after the move: a short string keeps its characters inside the object
    // itself, so the old address would be wrong.
    auto* garde = new std::string(std::move(contenu));
    OctetsG octets(g_bytes_new_with_free_func(garde->data(), taille,
                                              [](gpointer c) { delete static_cast<std::string*>(c); }, garde));
    auto flux = GObjet<GInputStream>::adopter(g_memory_input_stream_new_from_bytes(octets.get()));
    auto sortie = GObjet<WebKitURISchemeResponse>::adopter(
        webkit_uri_scheme_response_new(flux.get(), static_cast<gint64>(taille)));
    webkit_uri_scheme_response_set_status(sortie.get(), static_cast<guint>(statut), raison);
    const char* type = statut == 200 ? "image/png" : "text/plain";
    webkit_uri_scheme_response_set_content_type(sortie.get(), type);
    SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(entetes, "Content-Type", type);
    // A copy may be kept, but has to be revalidated before it is used again.
    soup_message_headers_replace(entetes, "Cache-Control", "no-cache");
    // As the scheme's other answers: only our pages reach it (see `servirIcone`).
    soup_message_headers_replace(entetes, "Access-Control-Allow-Origin", "*");
    webkit_uri_scheme_response_set_http_headers(sortie.get(), entetes);  // takes them
    webkit_uri_scheme_request_finish_with_response(requete, sortie.get());
}

// Ends the request with an error rather than an HTTP status. A malformed address and a page that
// is not ours get the same one.
void refuser(WebKitURISchemeRequest* requete) {
    ErreurG erreur(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "Icône refusée"));
    webkit_uri_scheme_request_finish_error(requete, erreur.get());
}

// Whether the page in `vue` is one of ours. The scheme is display-isolated already; this
// holds even if a web page found a way around it.
bool demandeeParUnePageInterne(WebKitURISchemeRequest* requete, const std::string& schema) {
    WebKitWebView* vue = webkit_uri_scheme_request_get_web_view(requete);
    // A request with no view, or a view with no address, counts as not ours and is refused.
    const char* adresse = vue ? webkit_web_view_get_uri(vue) : nullptr;
    const char* s = adresse ? g_uri_peek_scheme(adresse) : nullptr;
    return s && g_ascii_strcasecmp(s, schema.c_str()) == 0;  // interned: not freed
}

}  // namespace

void activerFavicons(WebKitNetworkSession* session) {
    webkit_website_data_manager_set_favicons_enabled(webkit_network_session_get_website_data_manager(session), TRUE);
}

void iconeStockee(WebKitNetworkSession* session, const std::string& page, GCancellable* annulation,
                  std::function<void(IconeSite)> fin) {
    // Keeps the cancellable alive until the last callback is gone. The shared_ptr makes the
    // capture copyable, as std::function requires.
    auto annule = std::make_shared<GObjet<GCancellable>>(GObjet<GCancellable>::retenir(annulation));
    texture(session, page, annulation, [fin = std::move(fin), annule](GdkTexture* t) mutable {
        if (!t) {
            fin(nullptr);
            return;
        }
        reduireIcone(t, [fin = std::move(fin), annule](IconeSite icone) {
            // The caller may have cancelled while the icon was being reduced, after the store had
            // already answered.
            if (!g_cancellable_is_cancelled(annule->get())) fin(std::move(icone));
        });
    });
}

void servirIcone(WebKitURISchemeRequest* requete, const std::string& schema, WebKitNetworkSession* session,
                 GCancellable* annulation) {
    const char* adresse = webkit_uri_scheme_request_get_uri(requete);
    // A null address gives no request, and so is refused like a malformed one. Both checks come
    // before the store is consulted.
    const auto demande = adresse ? lireDemandeIcone(adresse, schema) : std::nullopt;
    if (!demande || !demandeeParUnePageInterne(requete, schema)) {
        refuser(requete);
        return;
    }
    // Held until answered: the engine waits for it.
    auto garde = std::make_shared<GObjet<WebKitURISchemeRequest>>(GObjet<WebKitURISchemeRequest>::retenir(requete));
    auto annule = std::make_shared<GObjet<GCancellable>>(GObjet<GCancellable>::retenir(annulation));
    // Copied out because the parsed request is a local, gone by the time the store answers.
    const int taille = demande->taille;
    texture(session, demande->page, annulation, [garde, taille, annule](GdkTexture* t) {
                if (!t) {
                    repondre(garde->get(), 404, "Not Found", {});
                    return;
                }
                encoderIcone(t, taille, [garde, annule](std::optional<std::string> png) {
                    // Once cancelled, the request is left without an answer and only our reference
                    // to it is dropped.
                    if (g_cancellable_is_cancelled(annule->get())) return;
                    // No PNG means a texture of refused size or a failed encoding; the page sees
                    // the same 404 as for an icon the store lacks.
                    if (png) repondre(garde->get(), 200, "OK", std::move(*png));
                    else repondre(garde->get(), 404, "Not Found", {});
                });
            });
}

}  // namespace sorvenia
