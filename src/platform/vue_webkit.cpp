#include "platform/vue_webkit.hpp"

#include <cmath>

#include <cerrno>

#include <sys/random.h>

#include <gtkmm/init.h>
#include <gtkmm/widget.h>
#include <nlohmann/json.hpp>
#include <webkit/webkit.h>

#include "account/service.hpp"
#include "engine/logique/internes.hpp"
#include "engine/logique/page_erreur.hpp"
#include "history/repli_http.hpp"
#include "interfaces/trace.hpp"
#include "platform/garde_dialogue.hpp"
#include "platform/erreur_webkit.hpp"
#include "platform/icone_webkit.hpp"
#include "platform/liens_webkit.hpp"
#include "platform/menu_contextuel_webkit.hpp"
#include "platform/relais_webkit.hpp"
#include "platform/saisie.hpp"
#include "platform/telechargement_webkit.hpp"

namespace sorvenia {

namespace {

std::optional<std::string> texteDe(JSCValue* valeur) {
    if (!valeur || !jsc_value_is_string(valeur)) return std::nullopt;
    ChaineG texte(jsc_value_to_string(valeur));
    if (!texte) return std::nullopt;
    return std::string(texte.get());
}

struct GardeFichiers {
    explicit GardeFichiers(WebKitFileChooserRequest* r) : requete(GObjet<WebKitFileChooserRequest>::retenir(r)) {}
    ~GardeFichiers() {
        if (!repondu) webkit_file_chooser_request_cancel(requete.get());
    }
    GardeFichiers(const GardeFichiers&) = delete;
    GardeFichiers& operator=(const GardeFichiers&) = delete;
    GObjet<WebKitFileChooserRequest> requete;
    bool repondu = false;
};

// A sign-in request answered exactly once; unanswered, cancelled.
struct GardeIdentification {
    explicit GardeIdentification(WebKitAuthenticationRequest* r)
        : requete(GObjet<WebKitAuthenticationRequest>::retenir(r)) {}
    ~GardeIdentification() {
        if (!repondu) webkit_authentication_request_cancel(requete.get());
    }
    GardeIdentification(const GardeIdentification&) = delete;
    GardeIdentification& operator=(const GardeIdentification&) = delete;
    GObjet<WebKitAuthenticationRequest> requete;
    bool repondu = false;
};

// A permission request answered exactly once: by the listener, or refused when every copy
// of the completion is dropped unanswered (its tab closed, its page left).
struct GardePermission {
    explicit GardePermission(WebKitPermissionRequest* r) : requete(GObjet<WebKitPermissionRequest>::retenir(r)) {}
    ~GardePermission() { repondre(false); }
    GardePermission(const GardePermission&) = delete;
    GardePermission& operator=(const GardePermission&) = delete;
    void repondre(bool oui) {
        if (std::exchange(repondu, true)) return;
        oui ? webkit_permission_request_allow(requete.get()) : webkit_permission_request_deny(requete.get());
    }
    GObjet<WebKitPermissionRequest> requete;
    bool repondu = false;
};

// What the engine asks for, in our kinds; none for a request we never offer.
std::vector<GenrePermission> genresDe(WebKitPermissionRequest* r) {
    using G = GenrePermission;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(r)) {
        auto* m = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(r);
        if (webkit_user_media_permission_is_for_display_device(m)) return {G::ecran};
        std::vector<G> g;
        if (webkit_user_media_permission_is_for_video_device(m)) g.push_back(G::camera);
        if (webkit_user_media_permission_is_for_audio_device(m)) g.push_back(G::micro);
        return g;
    }
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(r)) return {G::position};
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(r)) return {G::notifications};
    if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(r)) return {G::pointeur};
    if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(r)) return {G::clesMedia};
    if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(r)) return {G::pressePapiers};
    if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(r)) return {G::appareils};
    if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(r)) return {G::donneesSite};
    return {};  // plug-in installs and what later engines add
}

// One script evaluation racing its time-out; whichever comes first answers.
struct Evaluation {
    std::function<void(std::optional<std::string>)> fin;
    std::shared_ptr<bool> muette;  // the view's flag
    guint minuterie = 0;
    GObjet<GCancellable> annulation = GObjet<GCancellable>::adopter(g_cancellable_new());
    bool fait = false;

    void terminer(std::optional<std::string> resultat) {
        if (fait) return;
        fait = true;
        if (minuterie) g_source_remove(std::exchange(minuterie, 0));
        if (fin) std::exchange(fin, {})(std::move(resultat));
    }
};

}  // namespace

// The C callbacks, with access to the view's members.
struct VueWebkit::Rappels {
    // Ids of the user's presses, across all views, so that no two presses share one.
    static inline std::uint64_t gestes = 0;

    static void titre(GObject*, GParamSpec*, VueWebkit* v) { v->titreChange.emit(); }
    static void adresse(GObject*, GParamSpec*, VueWebkit* v) { v->adresseChange.emit(); }
    static void chargement(GObject*, GParamSpec*, VueWebkit* v) { v->chargementChange.emit(); }
    static void favicon(GObject*, GParamSpec*, VueWebkit* v) { v->majIcone(); }
    static void historique(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, VueWebkit* v) {
        v->reculChange.emit();
    }
    static void etape(WebKitWebView* w, WebKitLoadEvent evenement, VueWebkit* v) {
        switch (evenement) {
        case WEBKIT_LOAD_STARTED: {
            // After a failed load the view shows our page under the failing address: the very
            // next load, if it is for that address, is that page.
            const char* adresse = webkit_web_view_get_uri(w);
            v->pageDErreur_ = v->adresseEchouee_ && adresse && *v->adresseEchouee_ == adresse;
            v->montreErreur_ = v->pageDErreur_;
            if (v->repliHttp_ && (!adresse || v->repliHttp_->first != adresse)) v->repliHttp_.reset();
            if (!v->pageDErreur_) {
                v->certificat_.reset();
                v->pageVpn_.reset();
                if (v->repli_ && (!adresse || *v->repli_ != adresse)) v->repli_.reset();
            }
            v->adresseEchouee_.reset();
            v->echec_ = false;
            v->engage_ = false;
            v->redirections_ = 0;
            ++v->chargements_;
            v->appliquerReglages(gtk_widget_get_realized(GTK_WIDGET(w)));
            v->chargementDemarre.emit();
            v->securiteChange.emit();
            break;
        }
        case WEBKIT_LOAD_COMMITTED:
            trace::premiere("premier chargement engagé");
            v->interaction_ = false;  // a new page: nobody touched it yet
            v->engage_ = true;
            v->pageEngagee_ = true;
            v->repli_.reset();  // an answer came: over HTTPS it stays
            if (v->repliHttp_) {
                // The host answered over plain HTTP after refusing HTTPS (not our page for
                // the HTTP address failing too).
                if (!v->montreErreur_ && v->hotesHttp_) v->hotesHttp_->retenirHttp(v->repliHttp_->second);
                v->repliHttp_.reset();
            }
            v->chargementEngage.emit();
            v->securiteChange.emit();
            break;
        case WEBKIT_LOAD_FINISHED: {
            trace::premiere("premier chargement terminé");
            // The first page after a crash is not drawn in a view left on screen until the
            // view is laid out again.
            if (std::exchange(v->redessinerApresPlantage_, false)) gtk_widget_queue_resize(GTK_WIDGET(w));
            // A failed load ends with FINISHED too; neither it nor an error page is a visit.
            const char* adresse = webkit_web_view_get_uri(w);
            // The engine shows an empty page for a port it refuses, and says nothing.
            const bool portRefuse = v->portRefuse_ && (!adresse || !*adresse || g_str_equal(adresse, "about:blank"));
            const bool visite = !v->echec_ && !v->pageDErreur_ && !v->montreErreur_ && !portRefuse;
            v->echec_ = v->pageDErreur_ = false;
            const auto refuse = std::exchange(v->portRefuse_, std::nullopt);
            if (visite) {
                v->relanceeApresPlantage_ = false;
                v->chargementReussi.emit();
            }
            v->chargementFini.emit();
            if (portRefuse) v->montrerErreur(*refuse, pageErreur(GenreErreur::portInterdit, *refuse));
            break;
        }
        case WEBKIT_LOAD_REDIRECTED:
            // Still waiting for a response; a redirection never falls back to HTTP.
            ++v->redirections_;
            v->repli_.reset();
            break;
        }
    }

    // Main frame only: a failed sub-resource or iframe leaves the page a visit.
    static gboolean echec(WebKitWebView*, WebKitLoadEvent, const char* adresse, GError* erreur, VueWebkit* v) {
        v->echec_ = true;
        if (!adresse) return FALSE;
        v->adresseEchouee_ = adresse;
        return v->echouer(adresse, erreur);
    }

    static gboolean certificat(WebKitWebView*, const char* adresse, GTlsCertificate* c, GTlsCertificateFlags drapeaux,
                               VueWebkit* v) {
        v->echec_ = true;
        if (!adresse) return FALSE;
        const auto hote = RepliHttp::hote(adresse);
        if (!hote) return FALSE;
        Certificat page;
        page.adresse = adresse;
        page.hote = *hote;
        page.jeton = jeton();
        page.certificat = GObjet<GTlsCertificate>::retenir(c);
        // The service's own domain has no way through: a certificate problem there is an attack
        // on the account, whatever the user thinks of it.
        page.continuer = !sousDomaine(*hote, Service::domaine());
        const std::string html =
            pageCertificat(adresse, *hote, problemesCertificat(drapeaux), page.jeton, page.continuer);
        v->repli_.reset();  // never a reason to go over plain HTTP
        v->pageVpn_.reset();
        v->montrerErreur(adresse, html);
        v->certificat_ = std::move(page);
        return TRUE;
    }

    // 128 bits from the system's generator: what a page would have to guess to act for the user.
    static std::string jeton() {
        unsigned char octets[16] = {};
        std::size_t lus = 0;
        while (lus < sizeof octets) {
            const ssize_t n = getrandom(octets + lus, sizeof octets - lus, 0);
            if (n > 0) lus += static_cast<std::size_t>(n);
            else if (errno != EINTR) break;  // no such call: GLib's generator, seeded by the system
        }
        for (; lus < sizeof octets; ++lus) octets[lus] = static_cast<unsigned char>(g_random_int_range(0, 256));
        static constexpr char hex[] = "0123456789abcdef";
        std::string texte;
        for (unsigned char o : octets) {
            texte += hex[o >> 4];
            texte += hex[o & 15];
        }
        return texte;
    }

    static GtkWidget* creation(WebKitWebView*, WebKitNavigationAction* action, VueWebkit* v) {
        if (!v->nouvelleFenetre) return nullptr;
        const char* cible = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const bool interne = v->interne(cible);
        // Only an internal page may open an internal one in a new window.
        if (interne && !v->admettre(cible, false)) return nullptr;
        DemandeFenetre demande;
        if (webkit_navigation_action_is_user_gesture(action)) demande.geste = v->geste_;
        auto* nouvelle = dynamic_cast<VueWebkit*>(v->nouvelleFenetre(demande));
        // The new view has no page of its own yet: its first load is its opener's choice.
        if (nouvelle && interne) nouvelle->annonce_ = cible;
        // The engine adopts no reference: the new view stays owned by its tab.
        return nouvelle ? GTK_WIDGET(nouvelle->webkit()) : nullptr;
    }
    // Seen before the engine's own handlers, so that a page's handler run by this press finds
    // its gesture already counted.
    static gboolean entree(GtkEventControllerLegacy*, GdkEvent* evenement, VueWebkit* v) {
        switch (gdk_event_get_event_type(evenement)) {
        case GDK_BUTTON_PRESS:
            v->pression_ = {++gestes, gdk_button_event_get_button(evenement),
                            static_cast<unsigned>(gdk_event_get_modifier_state(evenement)), g_get_monotonic_time()};
            v->geste_ = v->pression_.geste;
            v->gesteA_ = v->pression_.quand;
            v->interaction_ = true;
            break;
        case GDK_KEY_PRESS:
            // Enter follows the focused link, with the keys held as a click has them.
            switch (gdk_key_event_get_keyval(evenement)) {
            case GDK_KEY_Return:
            case GDK_KEY_KP_Enter:
            case GDK_KEY_ISO_Enter:
                v->pression_ = {++gestes, 0, static_cast<unsigned>(gdk_event_get_modifier_state(evenement)),
                                g_get_monotonic_time()};
                v->geste_ = v->pression_.geste;
                v->gesteA_ = v->pression_.quand;
                v->interaction_ = true;
                return FALSE;
            default: break;
            }
            [[fallthrough]];
        case GDK_TOUCH_BEGIN:
            v->geste_ = ++gestes;
            v->gesteA_ = g_get_monotonic_time();
            v->interaction_ = true;
            break;
        default: break;
        }
        return FALSE;
    }
    static void fermeture(WebKitWebView*, VueWebkit* v) {
        // The answer to our own close request: the page lets go.
        if (!v->departs_.empty() || !v->sondages_.empty()) return v->finirDepart(false);
        v->fermeture.emit();
    }
    // The page's `window.print()`: the browser decides, and its dialog is ours, with the
    // shared choices; the engine's own one never opens.
    static gboolean impression(WebKitWebView* w, WebKitPrintOperation* operation, VueWebkit* v) {
        if (v->impression_->ouverte || !v->impressionDemandee || !v->impressionDemandee()) return TRUE;
        sorvenia::imprimer(w, operation, v->impression_);  // `v` may be gone after this
        return TRUE;
    }

    static gboolean dialogue(WebKitWebView*, WebKitScriptDialog* d, VueWebkit* v) {
        const std::string message = webkit_script_dialog_get_message(d);
        switch (webkit_script_dialog_get_dialog_type(d)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT: {
            auto garde = std::make_shared<GardeDialogue>(d);
            v->alerte.emit(message, [garde] { garde->fermer(); });
            return TRUE;
        }
        case WEBKIT_SCRIPT_DIALOG_CONFIRM: {
            auto garde = std::make_shared<GardeDialogue>(d);
            webkit_script_dialog_confirm_set_confirmed(d, FALSE);
            v->confirmation.emit(message, [garde](bool oui) {
                if (garde->ferme) return;
                webkit_script_dialog_confirm_set_confirmed(garde->dialogue, oui);
                garde->fermer();
            });
            return TRUE;
        }
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            v->questionDepartDe(d);
            return TRUE;
        case WEBKIT_SCRIPT_DIALOG_PROMPT: {
            auto garde = std::make_shared<GardeDialogue>(d);
            // Unanswered, the page receives null, as when cancelled.
            const char* defaut = webkit_script_dialog_prompt_get_default_text(d);
            v->invite.emit(message, defaut ? defaut : "", [garde](std::optional<std::string> texte) {
                if (garde->ferme) return;
                if (texte) webkit_script_dialog_prompt_set_text(garde->dialogue, texte->c_str());
                garde->fermer();
            });
            return TRUE;
        }
        default:
            return TRUE;
        }
    }

    static gboolean authentification(WebKitWebView* w, WebKitAuthenticationRequest* r, VueWebkit* v) {
        switch (webkit_authentication_request_get_scheme(r)) {
        case WEBKIT_AUTHENTICATION_SCHEME_DEFAULT:
        case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC:
        case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST:
        case WEBKIT_AUTHENTICATION_SCHEME_NTLM:
        case WEBKIT_AUTHENTICATION_SCHEME_NEGOTIATE: break;
        default: return FALSE;  // certificates: the engine's own answer
        }
        // Our pages never sign in anywhere.
        if (v->interne(webkit_web_view_get_uri(w))) {
            webkit_authentication_request_cancel(r);
            return TRUE;
        }
        DemandeIdentification demande;
        const char* hote = webkit_authentication_request_get_host(r);
        demande.hote = hote ? hote : "";
        const guint port = webkit_authentication_request_get_port(r);
        WebKitSecurityOrigin* origine = webkit_authentication_request_get_security_origin(r);
        const char* schema = origine ? webkit_security_origin_get_protocol(origine) : nullptr;
        demande.chiffre = schema && std::string_view(schema) == "https";
        const guint portDuSchema = demande.chiffre ? 443 : 80;
        if (port != 0 && port != portDuSchema) demande.hote += ":" + std::to_string(port);
        if (origine) webkit_security_origin_unref(origine);
        const char* royaume = webkit_authentication_request_get_realm(r);
        demande.royaume = royaume ? royaume : "";
        demande.proxy = webkit_authentication_request_is_for_proxy(r);
        demande.nouvelEssai = webkit_authentication_request_is_retry(r);
        auto garde = std::make_shared<GardeIdentification>(r);
        v->identification.emit(demande, [garde](std::optional<Identifiants> identifiants) {
            if (std::exchange(garde->repondu, true)) return;
            // Without identifiants the page goes on to the site's own refusal.
            if (!identifiants) return webkit_authentication_request_authenticate(garde->requete.get(), nullptr);
            WebKitCredential* c = webkit_credential_new(identifiants->utilisateur.c_str(),
                                                        identifiants->motDePasse.c_str(),
                                                        WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
            webkit_authentication_request_authenticate(garde->requete.get(), c);
            webkit_credential_free(c);
        });
        return TRUE;
    }

    // Never decided here: the browser asks the user, or answers from a remembered choice.
    // The browser's own pages ask for nothing.
    static gboolean permission(WebKitWebView* w, WebKitPermissionRequest* r, VueWebkit* v) {
        auto garde = std::make_shared<GardePermission>(r);
        const auto genres = genresDe(r);
        if (genres.empty() || v->interne(webkit_web_view_get_uri(w))) return TRUE;  // refused as it goes
        v->permission.emit(genres, [garde](bool oui) { garde->repondre(oui); });
        return TRUE;
    }
    // Always ours: the engine's own way to the desktop would skip the browser's choices.
    static gboolean notification(WebKitWebView* w, WebKitNotification* n, VueWebkit* v) {
        const char* titre = webkit_notification_get_title(n);
        const char* corps = webkit_notification_get_body(n);
        // Held by the click: the page may have closed it, or gone, by then.
        auto tenue = std::make_shared<GObjet<WebKitNotification>>(GObjet<WebKitNotification>::retenir(n));
        auto clic = [tenue] { webkit_notification_clicked(tenue->get()); };
        const bool montree = !v->interne(webkit_web_view_get_uri(w)) && v->notification &&
                             v->notification(titre ? titre : "", corps ? corps : "", clic);
        if (!montree) webkit_notification_close(n);
        return TRUE;
    }
    static void capture(GObject*, GParamSpec*, VueWebkit* v) { v->captureChange.emit(); }
    // Every reason counts, the API's too: the browser ends a process on purpose only as its
    // last view goes (unloading, closing), which has let go of this signal by then; a view
    // that hears it has lost its page (a pop-up stuck in a script took their shared process).
    static void termine(WebKitWebView* w, WebKitWebProcessTerminationReason, VueWebkit* v) {
        // Its page's address, which the engine forgets right after this notice.
        const char* adresse = webkit_web_view_get_uri(w);
        v->processus_ = std::make_shared<int>(0);
        v->pageEngagee_ = false;
        if (adresse && *adresse) v->plantee(adresse);
    }
    // The Permissions API's names the browser answers; any other is left to the engine.
    static gboolean etatPermission(WebKitWebView* w, WebKitPermissionStateQuery* q, VueWebkit* v) {
        const std::string nom = webkit_permission_state_query_get_name(q);
        std::optional<GenrePermission> genre;
        if (nom == "camera") genre = GenrePermission::camera;
        else if (nom == "microphone") genre = GenrePermission::micro;
        else if (nom == "geolocation") genre = GenrePermission::position;
        else if (nom == "notifications") genre = GenrePermission::notifications;
        if (!genre) return FALSE;
        std::optional<bool> etat = false;
        if (!v->interne(webkit_web_view_get_uri(w))) etat = v->etatPermission ? v->etatPermission(*genre) : std::nullopt;
        webkit_permission_state_query_finish(q, !etat ? WEBKIT_PERMISSION_STATE_PROMPT
                                                : *etat ? WEBKIT_PERMISSION_STATE_GRANTED
                                                        : WEBKIT_PERMISSION_STATE_DENIED);
        return TRUE;
    }

    static gboolean fichiers(WebKitWebView*, WebKitFileChooserRequest* r, VueWebkit* v) {
        auto garde = std::make_shared<GardeFichiers>(r);
        DemandeFichiers demande;
        demande.plusieurs = webkit_file_chooser_request_get_select_multiple(r);
        // The engine's request carries only the accepted types and the multiple-selection
        // flag: nothing tells a folder input ("webkitdirectory") from a file input, so both
        // get the file chooser.
        demande.dossiers = false;
        v->choixFichiers.emit(demande, [garde](std::optional<std::vector<std::string>> choix) {
            if (garde->repondu) return;
            garde->repondu = true;
            std::vector<std::string> chemins;
            if (choix) {
                for (const std::string& f : *choix) {
                    if (f.rfind("file:", 0) == 0) {
                        ChaineG chemin(g_filename_from_uri(f.c_str(), nullptr, nullptr));
                        if (chemin) chemins.emplace_back(chemin.get());
                    } else if (!f.empty()) {
                        chemins.push_back(f);
                    }
                }
            }
            if (chemins.empty()) {
                webkit_file_chooser_request_cancel(garde->requete.get());
                return;
            }
            std::vector<const gchar*> c;
            for (const std::string& f : chemins) c.push_back(f.c_str());
            c.push_back(nullptr);
            webkit_file_chooser_request_select_files(garde->requete.get(), c.data());
        });
        return TRUE;
    }

    static gboolean politique(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType type, VueWebkit* v) {
        if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(d));
            const char* cible = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            // Our pages' own links: never followed, carried out only as the page's own.
            if (cible && estLienAction(cible)) {
                webkit_policy_decision_ignore(d);
                if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
                    v->agir(cible, webkit_navigation_action_is_user_gesture(action));
                }
                return TRUE;
            }
            if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && cible) {
                GUri* uri = g_uri_parse(cible, G_URI_FLAGS_NONE, nullptr);
                const char* schema = uri ? g_uri_get_scheme(uri) : nullptr;
                if (schema && (g_str_equal(schema, "http") || g_str_equal(schema, "https"))) {
                    const int port = g_uri_get_port(uri);
                    if (port > 0 && portInterdit(static_cast<unsigned>(port))) v->portRefuse_ = cible;
                }
                if (uri) g_uri_unref(uri);
            }
            if (const auto disposition = dispositionLien(action)) {
                // Never followed here, a middle click least of all; handed over only when the
                // user's own press made it, and to the web, a file, or (from one of ours) ours.
                webkit_policy_decision_ignore(d);
                const bool permis = v->interne(cible) ? v->admettre(cible, false) : lienOuvrable(cible);
                if (permis && clicDeLUtilisateur(action, v->pression_, v->lienServi_)) {
                    v->lienServi_ = v->pression_.geste;
                    v->lienAilleurs.emit(cible, *disposition);
                }
                return TRUE;
            }
            if (!v->interne(cible) || v->admettre(cible, webkit_navigation_action_is_redirect(action))) {
                return FALSE;  // the engine's own choice
            }
            webkit_policy_decision_ignore(d);
            return TRUE;
        }
        // Whatever the engine cannot show is saved instead of failing in the page.
        if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(d))) {
            webkit_policy_decision_use(d);
        } else {
            webkit_policy_decision_download(d);
        }
        return TRUE;
    }

    static void realisee(GtkWidget*, VueWebkit* v) { v->appliquerReglages(true); }
    static void derealisee(GtkWidget*, VueWebkit* v) { v->appliquerReglages(false); }

    static gboolean menu(WebKitWebView* w, WebKitContextMenu* m, WebKitHitTestResult* r, VueWebkit* v) {
        menu_contextuel::remplir(*v, v->vivant_.temoin(), m, r, v->interne(webkit_web_view_get_uri(w)),
                                 std::exchange(v->selection_, {}));
        v->dernierMenu_.clear();
        for (GList* l = webkit_context_menu_get_items(m); l; l = l->next) {
            v->dernierMenu_.push_back(GObjet<WebKitContextMenuItem>::retenir(WEBKIT_CONTEXT_MENU_ITEM(l->data)));
        }
        ++v->menus_;
        return FALSE;
    }
    static void selection(WebKitUserContentManager*, JSCValue* valeur, VueWebkit* v) {
        v->selection_ = texteDe(valeur).value_or("");
    }

    static void compte(WebKitFindController*, guint nombre, VueWebkit* v) { v->correspondances.emit(nombre); }

    static void message(WebKitUserContentManager*, JSCValue* valeur, VueWebkit* v) {
        if (v->messages_) v->messages_(texteDe(valeur));
    }
};

VueWebkit::VueWebkit(GObjet<WebKitWebView> vue, GObjet<WebKitUserContentManager> contenu)
    : vue_(std::move(vue)), contenu_(std::move(contenu)) {
    WebKitWebView* v = vue_.get();
    connexions_.emplace_back(v, "notify::title", Rappels::titre, this);
    connexions_.emplace_back(v, "notify::uri", Rappels::adresse, this);
    connexions_.emplace_back(v, "notify::is-loading", Rappels::chargement, this);
    connexions_.emplace_back(v, "notify::favicon", Rappels::favicon, this);
    connexions_.emplace_back(webkit_web_view_get_back_forward_list(v), "changed", Rappels::historique, this);
    connexions_.emplace_back(v, "load-changed", Rappels::etape, this);
    connexions_.emplace_back(v, "load-failed", Rappels::echec, this);
    connexions_.emplace_back(v, "load-failed-with-tls-errors", Rappels::certificat, this);
    connexions_.emplace_back(v, "web-process-terminated", Rappels::termine, this);
    connexions_.emplace_back(v, "create", Rappels::creation, this);
    connexions_.emplace_back(v, "close", Rappels::fermeture, this);
    connexions_.emplace_back(v, "print", Rappels::impression, this);
    connexions_.emplace_back(v, "script-dialog", Rappels::dialogue, this);
    connexions_.emplace_back(v, "run-file-chooser", Rappels::fichiers, this);
    connexions_.emplace_back(v, "authenticate", Rappels::authentification, this);
    connexions_.emplace_back(v, "permission-request", Rappels::permission, this);
    connexions_.emplace_back(v, "show-notification", Rappels::notification, this);
    connexions_.emplace_back(v, "query-permission-state", Rappels::etatPermission, this);
    for (const char* c : {"notify::camera-capture-state", "notify::microphone-capture-state",
                          "notify::display-capture-state"}) {
        connexions_.emplace_back(v, c, Rappels::capture, this);
    }
    connexions_.emplace_back(v, "decide-policy", Rappels::politique, this);
    connexions_.emplace_back(v, "context-menu", Rappels::menu, this);
    const std::string selection = std::string("script-message-received::") + menu_contextuel::kGestionnaire;
    connexions_.emplace_back(contenu_.get(), selection.c_str(), Rappels::selection, this);
    webkit_user_content_manager_register_script_message_handler(contenu_.get(), menu_contextuel::kGestionnaire,
                                                                menu_contextuel::kMonde);
    connexions_.emplace_back(webkit_web_view_get_find_controller(v), "counted-matches", Rappels::compte, this);
    // The widget takes the controller; our connection to it goes with this object.
    GtkEventController* entrees = gtk_event_controller_legacy_new();
    gtk_event_controller_set_propagation_phase(entrees, GTK_PHASE_CAPTURE);
    gtk_widget_add_controller(GTK_WIDGET(v), entrees);
    connexions_.emplace_back(entrees, "event", Rappels::entree, this);
}

VueWebkit::~VueWebkit() {
    finirDepart(false);  // nothing to hold back any more
    jetons_.clear();
    connexions_.clear();
    if (!vue_) return;
    // A page stuck in a script would hold its web process (and the engine's shutdown); and
    // the engine keeps a closed page's process around for reuse, which an unloaded tab must
    // not cost. Pop-ups share their opener's process: only the last view of it ends it.
    if (*muette_ || processus_.use_count() == 1) webkit_web_view_terminate_web_process(vue_.get());
    else webkit_web_view_stop_loading(vue_.get());
}

void VueWebkit::majIcone() {
    const std::uint64_t n = ++icones_;
    GdkTexture* texture = webkit_web_view_get_favicon(vue_.get());
    if (!texture) {
        if (!icone_) return;
        icone_ = nullptr;
        iconeChange.emit();
        return;
    }
    reduireIcone(texture, vivant_.garder([this, n](IconeSite icone) {
        if (n != icones_) return;
        icone_ = std::move(icone);
        iconeChange.emit();
    }));
}

std::optional<std::uint64_t> VueWebkit::gesteRecent(std::chrono::milliseconds delai) const {
    if (geste_ == 0 || g_get_monotonic_time() - gesteA_ > std::chrono::microseconds(delai).count()) {
        return std::nullopt;
    }
    return geste_;
}

void VueWebkit::reglagesSelonAffichage(WebKitSettings* horsEcran, WebKitSettings* aLEcran) {
    horsEcran_ = GObjet<WebKitSettings>::retenir(horsEcran);
    aLEcran_ = GObjet<WebKitSettings>::retenir(aLEcran);
    GtkWidget* w = GTK_WIDGET(vue_.get());
    appliquerReglages(gtk_widget_get_realized(w));
    connexions_.emplace_back(w, "realize", Rappels::realisee, this);
    connexions_.emplace_back(w, "unrealize", Rappels::derealisee, this);
}

void VueWebkit::reglagesInternes(WebKitSettings* horsEcran, WebKitSettings* aLEcran) {
    internesHorsEcran_ = GObjet<WebKitSettings>::retenir(horsEcran);
    internesALEcran_ = GObjet<WebKitSettings>::retenir(aLEcran);
    appliquerReglages(gtk_widget_get_realized(GTK_WIDGET(vue_.get())));
}

void VueWebkit::appliquerReglages(bool ecran) {
    const bool page = interne(webkit_web_view_get_uri(vue_.get()));
    // The tools of an earlier page would go on showing ours.
    WebKitWebInspector* inspecteur = webkit_web_view_get_inspector(vue_.get());
    if (page && webkit_web_inspector_get_web_view(inspecteur)) webkit_web_inspector_close(inspecteur);
    const auto& choisis = page && internesHorsEcran_ ? (ecran ? internesALEcran_ : internesHorsEcran_)
                                                     : (ecran ? aLEcran_ : horsEcran_);
    if (choisis && webkit_web_view_get_settings(vue_.get()) != choisis.get()) {
        webkit_web_view_set_settings(vue_.get(), choisis.get());
    }
}

void VueWebkit::basculerInspecteur() {
    WebKitWebInspector* inspecteur = webkit_web_view_get_inspector(vue_.get());
    if (webkit_web_inspector_get_web_view(inspecteur)) {
        webkit_web_inspector_close(inspecteur);
        return;
    }
    if (interne(webkit_web_view_get_uri(vue_.get()))) return;
    webkit_web_inspector_show(inspecteur);
}

bool VueWebkit::inspecteurOuvert() const {
    return webkit_web_inspector_get_web_view(webkit_web_view_get_inspector(vue_.get())) != nullptr;
}

void VueWebkit::ecouterMessages(const char* nom, const char* monde,
                                std::function<void(std::optional<std::string>)> rappel) {
    messages_ = std::move(rappel);
    const std::string signal = std::string("script-message-received::") + nom;
    connexions_.emplace_back(contenu_.get(), signal.c_str(), Rappels::message, this);
    webkit_user_content_manager_register_script_message_handler(contenu_.get(), nom, monde);
}

bool VueWebkit::interne(const char* adresse) const {
    if (schemaInterne_.empty() || !adresse) return false;
    const char* schema = g_uri_peek_scheme(adresse);  // lower case
    return schema && schemaInterne_ == schema;
}

void VueWebkit::annoncer(const char* adresse) {
    if (interne(adresse)) annonce_ = adresse;
}

bool VueWebkit::admettre(const char* cible, bool redirection) {
    // Nothing of ours redirects: a redirection comes from a server.
    if (redirection) return false;
    if (annonce_ && *annonce_ == cible) {
        annonce_.reset();
        return true;
    }
    // Otherwise the page that asks is the one the view shows (or is loading): one of ours,
    // or refused.
    return interne(webkit_web_view_get_uri(vue_.get()));
}

void VueWebkit::charger(const std::string& adresse) {
    if (adresse.find('\0') != std::string::npos) return;
    if (!g_uri_is_valid(adresse.c_str(), G_URI_FLAGS_PARSE_RELAXED, nullptr)) return;
    annoncer(adresse.c_str());
    // Made from text typed without a scheme: may fall back to plain HTTP.
    if (hotesHttp_ && hotesHttp_->prendre(adresse)) repli_ = adresse;
    else repli_.reset();
    trace::premiere("premier chargement demandé");
    webkit_web_view_load_uri(vue_.get(), adresse.c_str());
}

namespace {

const char* adresseDe(WebKitBackForwardListItem* element) {
    return element ? webkit_back_forward_list_item_get_uri(element) : nullptr;
}

}  // namespace

void VueWebkit::retour() {
    annoncer(adresseDe(webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(vue_.get()))));
    webkit_web_view_go_back(vue_.get());
}
void VueWebkit::avance() {
    annoncer(adresseDe(webkit_back_forward_list_get_forward_item(webkit_web_view_get_back_forward_list(vue_.get()))));
    webkit_web_view_go_forward(vue_.get());
}
void VueWebkit::recharger() {
    annoncer(webkit_web_view_get_uri(vue_.get()));
    webkit_web_view_reload(vue_.get());
}
void VueWebkit::rechargerSansCache() {
    annoncer(webkit_web_view_get_uri(vue_.get()));
    webkit_web_view_reload_bypass_cache(vue_.get());
}
void VueWebkit::arreter() { webkit_web_view_stop_loading(vue_.get()); }

void VueWebkit::expirer() {
    const char* adresse = webkit_web_view_get_uri(vue_.get());  // the one being loaded
    if (!adresse || !*adresse) {
        webkit_web_view_stop_loading(vue_.get());
        return;
    }
    // Loading our page in the failed address's place cancels the load that hung; its
    // "Réessayer" tries that address again.
    const std::string a = adresse;
    repli_.reset();
    montrerErreur(a, pageErreur(GenreErreur::expiree, a));
}

void VueWebkit::montrerErreur(const std::string& adresse, const std::string& html) {
    adresseEchouee_ = adresse;  // the page below is an error page, not a visit
    // No base address: the page is of no site's origin, and nothing relative resolves.
    webkit_web_view_load_alternate_html(vue_.get(), html.c_str(), adresse.c_str(), nullptr);
}

ProcessusVue VueWebkit::processus() const {
    const bool accueillant = pageEngagee_ && !*muette_ && !montreErreur_ && !pageDErreur_ &&
                             webkit_web_view_get_is_web_process_responsive(vue_.get());
    return {static_cast<int>(processus_.use_count()), accueillant};
}

void VueWebkit::plantee(const std::string& adresse) {
    finirDepart(false);  // a page that is gone holds nobody back
    repli_.reset();
    repliHttp_.reset();
    if (interne(adresse.c_str())) {
        // Ours would be shown under an internal address, which the bridge trusts: the page
        // itself comes back instead, once until it has loaded again.
        if (std::exchange(relanceeApresPlantage_, true)) return;
        redessinerApresPlantage_ = true;
        annoncer(adresse.c_str());
        webkit_web_view_load_uri(vue_.get(), adresse.c_str());
        return;
    }
    redessinerApresPlantage_ = true;
    montrerErreur(adresse, pagePlantee(adresse));
}

bool VueWebkit::echouer(const std::string& adresse, const GError* erreur) {
    // A page of ours that failed keeps the engine's page: ours would be shown under an internal
    // address, which the bridge trusts.
    if (interne(adresse.c_str())) return FALSE;
    // Cut off once the page had begun to come: what came stays, as it is, rather than an
    // error page over it (a long page whose end was lost is still worth reading).
    if (engage_) return TRUE;
    pageVpn_.reset();
    if (echecDuRelais(adresse, erreur)) {
        // The VPN is on and its relay is out of reach: the pages wait for it, none goes
        // direct, and no fallback to HTTP would reach anything more.
        repli_.reset();
        PageVpn page{adresse, Rappels::jeton()};
        montrerErreur(adresse, pageVpn(adresse, page.jeton));
        pageVpn_ = std::move(page);
        return TRUE;
    }
    const char* schema = g_uri_peek_scheme(adresse.c_str());  // interned, lower case
    const auto genre = genreErreur(erreur, redirections_, schema && g_str_equal(schema, "file"));
    if (!genre) return FALSE;
    const bool saisie = repli_ && *repli_ == adresse;
    repli_.reset();
    if (RepliHttp::replier(saisie, *genre, engage_)) {
        if (const auto http = RepliHttp::enHttp(adresse)) {
            if (const auto hote = RepliHttp::hote(adresse)) repliHttp_.emplace(*http, *hote);
            // Once the failed load has ended: its own end must not be taken for the new one's.
            struct Repli {
                Vivant::Temoin vivant;
                VueWebkit* vue;
                std::uint64_t chargements;
                std::string adresse;
            };
            g_idle_add_full(
                G_PRIORITY_DEFAULT,
                [](gpointer d) -> gboolean {
                    auto* r = static_cast<Repli*>(d);
                    // Nothing else started meanwhile (the user may have moved on).
                    if (r->vivant && r->vue->chargements_ == r->chargements) {
                        webkit_web_view_load_uri(r->vue->vue_.get(), r->adresse.c_str());
                    }
                    return G_SOURCE_REMOVE;
                },
                new Repli{vivant_.temoin(), this, chargements_, *http}, [](gpointer d) { delete static_cast<Repli*>(d); });
            adresseEchouee_.reset();
            return TRUE;
        }
    }
    montrerErreur(adresse, pageErreur(*genre, adresse));
    return TRUE;
}

bool VueWebkit::echecDuRelais(const std::string& adresse, const GError* erreur) const {
    if (!relaisPose(webkit_web_view_get_network_session(vue_.get())) || !relaisEnCause(erreur)) return false;
    const char* schema = g_uri_peek_scheme(adresse.c_str());
    if (!schema || (!g_str_equal(schema, "http") && !g_str_equal(schema, "https"))) return false;
    // The service's own domain goes direct, VPN or not: its failures are its own.
    const auto hote = RepliHttp::hote(adresse);
    return hote && !sousDomaine(*hote, Service::domaine());
}

void VueWebkit::agir(const char* cible, bool geste) {
    // Only the page this view itself loaded and shows now, by the user's own press on it, with
    // the token of that very page.
    if (!montreErreur_ || !geste) return;
    const char* actuelle = webkit_web_view_get_uri(vue_.get());
    if (!actuelle) return;
    if (pageVpn_ && pageVpn_->adresse == actuelle) {
        if (lireAction(cible, pageVpn_->jeton) != ActionErreur::desactiverVpn) return;
        const std::string adresse = std::move(pageVpn_->adresse);
        pageVpn_.reset();
        desactivationVpn.emit();
        webkit_web_view_load_uri(vue_.get(), adresse.c_str());
        return;
    }
    if (!certificat_ || certificat_->adresse != actuelle) return;
    const auto action = lireAction(cible, certificat_->jeton);
    if (!action || *action == ActionErreur::desactiverVpn ||
        (*action == ActionErreur::continuer && !certificat_->continuer)) {
        return;
    }
    const Certificat page = std::move(*certificat_);
    certificat_.reset();
    if (*action == ActionErreur::retour) {
        if (webkit_web_view_can_go_back(vue_.get())) {
            retour();
        } else {
            annoncer(accueil.c_str());
            webkit_web_view_load_uri(vue_.get(), accueil.c_str());
        }
        return;
    }
    // For this host and this certificate only, until the network session goes (the run).
    webkit_network_session_allow_tls_certificate_for_host(webkit_web_view_get_network_session(vue_.get()),
                                                          page.certificat.get(), page.hote.c_str());
    webkit_web_view_load_uri(vue_.get(), page.adresse.c_str());
}

Securite VueWebkit::securite() const {
    if (montreErreur_ || !engage_) return Securite::aucune;
    const char* adresse = webkit_web_view_get_uri(vue_.get());
    const char* schema = adresse ? g_uri_peek_scheme(adresse) : nullptr;
    if (!schema) return Securite::aucune;
    const std::string s(schema);  // lower case, the engine's own
    if (s == "http") return Securite::nonSure;
    if (s != "https") return Securite::aucune;
    GTlsCertificate* certificat = nullptr;
    GTlsCertificateFlags erreurs = G_TLS_CERTIFICATE_NO_FLAGS;
    if (!webkit_web_view_get_tls_info(vue_.get(), &certificat, &erreurs) || !certificat) return Securite::nonSure;
    return erreurs == G_TLS_CERTIFICATE_NO_FLAGS ? Securite::sure : Securite::nonSure;
}

void VueWebkit::evaluer(const std::string& script, std::function<void(std::optional<std::string>)> fin) {
    evaluerDans(script, nullptr, delaiEvaluation_, std::move(fin));
}

void VueWebkit::texteSaisi(std::chrono::milliseconds delai, std::function<void(std::optional<bool>)> fin) {
    evaluerDans(saisie::kQuestion, saisie::kMonde, delai, [fin = std::move(fin)](std::optional<std::string> r) {
        if (r == "true") fin(true);
        else if (r == "false") fin(false);
        else fin(std::nullopt);
    });
}

bool VueWebkit::joueDuSon() const { return webkit_web_view_is_playing_audio(vue_.get()); }

bool VueWebkit::capture() const {
    // A muted capture is still a call or a recording in progress.
    WebKitWebView* v = vue_.get();
    return webkit_web_view_get_camera_capture_state(v) != WEBKIT_MEDIA_CAPTURE_STATE_NONE ||
           webkit_web_view_get_microphone_capture_state(v) != WEBKIT_MEDIA_CAPTURE_STATE_NONE ||
           webkit_web_view_get_display_capture_state(v) != WEBKIT_MEDIA_CAPTURE_STATE_NONE;
}

void VueWebkit::evaluerDans(const std::string& script, const char* monde, std::chrono::milliseconds delai,
                            std::function<void(std::optional<std::string>)> fin) {
    if (!fin) {
        webkit_web_view_evaluate_javascript(vue_.get(), script.data(), static_cast<gssize>(script.size()), monde,
                                            nullptr, nullptr, nullptr, nullptr);
        return;
    }
    auto evaluation = std::make_shared<Evaluation>();
    evaluation->fin = std::move(fin);
    evaluation->muette = muette_;
    // Each side holds the evaluation; neither holds the view, which may go first.
    evaluation->minuterie = g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(delai.count()),
        [](gpointer donnee) -> gboolean {
            auto& e = *static_cast<std::shared_ptr<Evaluation>*>(donnee);
            e->minuterie = 0;
            *e->muette = true;
            g_cancellable_cancel(e->annulation.get());
            e->terminer(std::nullopt);
            return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<Evaluation>(evaluation),
        [](gpointer donnee) { delete static_cast<std::shared_ptr<Evaluation>*>(donnee); });
    webkit_web_view_evaluate_javascript(
        vue_.get(), script.data(), static_cast<gssize>(script.size()), monde, nullptr,
        evaluation->annulation.get(),
        [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
            std::unique_ptr<std::shared_ptr<Evaluation>> e(static_cast<std::shared_ptr<Evaluation>*>(donnee));
            GError* brute = nullptr;
            GObjet<JSCValue> valeur = GObjet<JSCValue>::adopter(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), resultat, &brute));
            ErreurG erreur(brute);
            if (!g_error_matches(erreur.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) *(*e)->muette = false;
            if (erreur || !valeur) {
                (*e)->terminer(std::nullopt);
                return;
            }
            ChaineG json(jsc_value_to_json(valeur.get(), 0));
            (*e)->terminer(json ? std::string(json.get()) : std::string("null"));
        },
        new std::shared_ptr<Evaluation>(evaluation));
}

void VueWebkit::editer(Edition edition) {
    const char* commande = nullptr;
    switch (edition) {
    case Edition::annuler: commande = WEBKIT_EDITING_COMMAND_UNDO; break;
    case Edition::retablir: commande = WEBKIT_EDITING_COMMAND_REDO; break;
    case Edition::couper: commande = WEBKIT_EDITING_COMMAND_CUT; break;
    case Edition::copier: commande = WEBKIT_EDITING_COMMAND_COPY; break;
    case Edition::coller: commande = WEBKIT_EDITING_COMMAND_PASTE; break;
    case Edition::toutSelectionner: commande = WEBKIT_EDITING_COMMAND_SELECT_ALL; break;
    }
    if (commande) webkit_web_view_execute_editing_command(vue_.get(), commande);
}

std::optional<std::string> VueWebkit::etatSession() const {
    WebKitWebViewSessionState* etat = webkit_web_view_get_session_state(vue_.get());
    if (!etat) return std::nullopt;
    OctetsG octets(webkit_web_view_session_state_serialize(etat));
    webkit_web_view_session_state_unref(etat);
    if (!octets) return std::nullopt;
    gsize taille = 0;
    const auto* donnees = static_cast<const char*>(g_bytes_get_data(octets.get(), &taille));
    return std::string(donnees ? donnees : "", taille);
}

bool VueWebkit::reprendreEtat(const std::string& etat) {
    OctetsG octets(g_bytes_new(etat.data(), etat.size()));
    WebKitWebViewSessionState* lu = webkit_web_view_session_state_new(octets.get());
    if (!lu) return false;
    webkit_web_view_restore_session_state(vue_.get(), lu);
    webkit_web_view_session_state_unref(lu);
    WebKitBackForwardList* liste = webkit_web_view_get_back_forward_list(vue_.get());
    WebKitBackForwardListItem* courant = webkit_back_forward_list_get_current_item(liste);
    if (!courant) return false;
    annoncer(webkit_back_forward_list_item_get_uri(courant));
    webkit_web_view_go_to_back_forward_list_item(vue_.get(), courant);
    return true;
}

bool VueWebkit::imprimer() {
    auto operation = GObjet<WebKitPrintOperation>::adopter(webkit_print_operation_new(vue_.get()));
    return sorvenia::imprimer(vue_.get(), operation.get(), impression_);  // `this` may be gone after this
}

// The page's zoom, not the text's: images and layout scale with the text, as users expect.
void VueWebkit::lancerTelechargement(const std::string& adresse) {
    auto telechargement = GObjet<WebKitDownload>::adopter(webkit_web_view_download_uri(vue_.get(), adresse.c_str()));
    // The session announces it later, from the main loop: the mark is there by then.
    if (telechargement) g_object_set_data(G_OBJECT(telechargement.get()), kMarqueNavigateur, GINT_TO_POINTER(1));
}

void VueWebkit::poserZoom(double niveau) {
    if (std::abs(webkit_web_view_get_zoom_level(vue_.get()) - niveau) > 1e-6) {
        webkit_web_view_set_zoom_level(vue_.get(), niveau);
    }
}
double VueWebkit::zoom() const { return webkit_web_view_get_zoom_level(vue_.get()); }

// --- Find in page ---

namespace {

constexpr guint32 kOptionsRecherche = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
// The page's own script cannot stand in for the selection there; a selection longer than this
// is of no use to a find field.
constexpr const char* kMondeSelection = "sorvenia-selection";
// A text field's selection is not the document's: read from the focused field itself, never
// from a password field.
constexpr const char* kLireSelection =
    "(() => { const e = document.activeElement;"
    "  if (e && (e.localName === 'textarea' ||"
    "            (e.localName === 'input' && /^(text|search|url|tel|email)$/.test(e.type)))) {"
    "    try { return String(e.value).slice(e.selectionStart, e.selectionEnd).slice(0, 4096); } catch (x) {}"
    "  }"
    "  if (e && e.localName === 'input') return '';"
    "  return String(window.getSelection() || '').slice(0, 4096); })()";
constexpr std::chrono::milliseconds kDelaiSelection{2000};
constexpr const char* kOublierSelection = "getSelection().removeAllRanges()";

}  // namespace

void VueWebkit::chercher(const std::string& texte) {
    if (texte.empty() || texte.find('\0') != std::string::npos) return;
    // The engine starts after the page's selection, which is the last match while the user
    // types: each key would move on. Without one it starts at the top, so the first match
    // selected is the first of the page, and the bar's index follows the page's order. (The
    // page takes both messages in order.)
    evaluerDans(kOublierSelection, kMondeSelection, delaiEvaluation_, {});
    WebKitFindController* c = webkit_web_view_get_find_controller(vue_.get());
    // One count (`counted-matches`), then the search that highlights them and selects one.
    webkit_find_controller_count_matches(c, texte.c_str(), kOptionsRecherche, kMaxCorrespondances);
    webkit_find_controller_search(c, texte.c_str(), kOptionsRecherche, kMaxCorrespondances);
}

void VueWebkit::chercherSuivant() { webkit_find_controller_search_next(webkit_web_view_get_find_controller(vue_.get())); }

void VueWebkit::chercherPrecedent() {
    webkit_find_controller_search_previous(webkit_web_view_get_find_controller(vue_.get()));
}

void VueWebkit::finirRecherche() { webkit_find_controller_search_finish(webkit_web_view_get_find_controller(vue_.get())); }

void VueWebkit::lireSelection(std::function<void(std::optional<std::string>)> fin) {
    evaluerDans(kLireSelection, kMondeSelection, kDelaiSelection, [fin = std::move(fin)](std::optional<std::string> r) {
        if (!r) return fin(std::nullopt);
        const auto valeur = nlohmann::json::parse(*r, nullptr, false);
        if (!valeur.is_string()) return fin(std::nullopt);
        fin(valeur.get<std::string>());
    });
}

std::string VueWebkit::titre() const {
    const char* t = webkit_web_view_get_title(vue_.get());
    return t ? t : "";
}

std::optional<std::string> VueWebkit::adresse() const {
    const char* u = webkit_web_view_get_uri(vue_.get());
    if (!u || !*u) return std::nullopt;
    return std::string(u);
}

bool VueWebkit::enChargement() const { return webkit_web_view_is_loading(vue_.get()); }
bool VueWebkit::peutReculer() const { return webkit_web_view_can_go_back(vue_.get()); }
bool VueWebkit::peutAvancer() const { return webkit_web_view_can_go_forward(vue_.get()); }

Gtk::Widget* VueWebkit::widget() {
    if (!widget_) {
        Gtk::init_gtkmm_internals();
        // A wrapper that lives as long as the C widget and holds no reference of its own.
        widget_ = Glib::wrap(GTK_WIDGET(vue_.get()), false);
    }
    return widget_;
}

std::optional<CertificatServeur> VueWebkit::certificat() const {
    GTlsCertificate* c = nullptr;
    GTlsCertificateFlags erreurs{};
    if (!webkit_web_view_get_tls_info(vue_.get(), &c, &erreurs) || !c) return std::nullopt;
    CertificatServeur certificat;
    ChaineG titulaire(g_tls_certificate_get_subject_name(c));
    ChaineG emetteur(g_tls_certificate_get_issuer_name(c));
    if (titulaire) certificat.titulaire = titulaire.get();
    if (emetteur) certificat.emetteur = emetteur.get();
    if (GDateTime* d = g_tls_certificate_get_not_valid_before(c)) {
        certificat.debut = g_date_time_to_unix(d);
        g_date_time_unref(d);
    }
    if (GDateTime* d = g_tls_certificate_get_not_valid_after(c)) {
        certificat.fin = g_date_time_to_unix(d);
        g_date_time_unref(d);
    }
    return certificat;
}

}  // namespace sorvenia
