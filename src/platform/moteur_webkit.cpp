#include "platform/moteur_webkit.hpp"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "engine/logique/adresse_icone.hpp"
#include "engine/logique/donnees_site.hpp"
#include "engine/logique/orthographe.hpp"
#include "interfaces/gobjet.hpp"
#include "platform/favicons_webkit.hpp"
#include "platform/magasin_filtres_webkit.hpp"
#include "platform/menu_contextuel_webkit.hpp"
#include "platform/rendu.hpp"
#include "platform/saisie.hpp"
#include "platform/telechargement_webkit.hpp"
#include "platform/vue_webkit.hpp"

namespace sorvenia {

namespace {

struct LibererScript {
    void operator()(WebKitUserScript* s) const { webkit_user_script_unref(s); }
};
using ScriptWebkit = std::unique_ptr<WebKitUserScript, LibererScript>;

using Repondeur = std::function<std::optional<ReponseSchema>(const std::string&)>;
// What answers the internal scheme: the shipped pages' files, and the icons from the store.
struct Schemas {
    Repondeur repondre;
    std::string schema;
    std::function<WebKitNetworkSession*()> session;  // null once the engine is gone
    GObjet<GCancellable> annulation;
};

void repondreSchema(WebKitURISchemeRequest* requete, gpointer donnee) {
    const Schemas& schemas = *static_cast<Schemas*>(donnee);
    const Repondeur& repondre = schemas.repondre;
    const char* adresse = webkit_uri_scheme_request_get_uri(requete);
    if (adresse && estAdresseIcone(adresse, schemas.schema)) {
        servirIcone(requete, schemas.schema, schemas.session(), schemas.annulation.get());
        return;
    }
    std::optional<ReponseSchema> reponse;
    if (repondre && adresse) reponse = repondre(adresse);
    if (!reponse) {
        ErreurG erreur(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Fichier introuvable"));
        webkit_uri_scheme_request_finish_error(requete, erreur.get());
        return;
    }
    const gsize taille = reponse->contenu.size();
    auto* contenu = new std::string(std::move(reponse->contenu));
    OctetsG octets(g_bytes_new_with_free_func(contenu->data(), taille,
                                              [](gpointer c) { delete static_cast<std::string*>(c); }, contenu));
    auto flux = GObjet<GInputStream>::adopter(g_memory_input_stream_new_from_bytes(octets.get()));
    auto sortie = GObjet<WebKitURISchemeResponse>::adopter(
        webkit_uri_scheme_response_new(flux.get(), static_cast<gint64>(taille)));
    webkit_uri_scheme_response_set_status(sortie.get(), 200, "OK");
    webkit_uri_scheme_response_set_content_type(sortie.get(), reponse->typeMedia.c_str());
    SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(entetes, "Content-Type", reponse->typeMedia.c_str());
    soup_message_headers_replace(entetes, "Cache-Control", "no-cache");
    // A local scheme makes each address its own origin: without this, internal pages could
    // not fetch each other's files. Other pages never get this far (see the registration).
    soup_message_headers_replace(entetes, "Access-Control-Allow-Origin", "*");
    webkit_uri_scheme_response_set_http_headers(sortie.get(), entetes);  // takes them
    webkit_uri_scheme_request_finish_with_response(requete, sortie.get());
}

WebKitSettings* nouveauxReglages(const std::string& suffixeAgent, bool gestes, bool outils = true) {
    WebKitSettings* s = webkit_settings_new();
    webkit_settings_set_enable_fullscreen(s, TRUE);
    webkit_settings_set_enable_developer_extras(s, outils);
    webkit_settings_set_enable_back_forward_navigation_gestures(s, gestes);
    // Never on, whatever the engine's defaults: with the VPN on, the names a page's
    // `<link rel=dns-prefetch>` asks for would be looked up by the network process itself,
    // outside the relay (the old DNS prefetching setting no longer does anything), and the
    // addresses WebRTC offers to a peer would leave outside it too.
    webkit_settings_set_enable_webrtc(s, FALSE);
    const std::unique_ptr<WebKitFeatureList, decltype(&webkit_feature_list_unref)> fonctions(
        webkit_settings_get_all_features(), webkit_feature_list_unref);
    for (gsize i = 0; i < webkit_feature_list_get_length(fonctions.get()); ++i) {
        WebKitFeature* f = webkit_feature_list_get(fonctions.get(), i);
        if (g_str_equal(webkit_feature_get_identifier(f), "LinkDNSPrefetch")) webkit_settings_set_feature_enabled(s, f, FALSE);
    }
    if (!Rendu::avecGl()) webkit_settings_set_hardware_acceleration_policy(s, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    if (!suffixeAgent.empty()) {
        const char* agent = webkit_settings_get_user_agent(s);
        const std::string complet = std::string(agent ? agent : "") + " " + suffixeAgent;
        webkit_settings_set_user_agent(s, complet.c_str());
    }
    return s;
}

}  // namespace

struct MoteurWebkit::Etat {
    GObjet<WebKitWebContext> contexte;
    GObjet<WebKitNetworkSession> session;
    GObjet<WebKitSettings> reglages;        // views not on screen
    GObjet<WebKitSettings> reglagesGestes;  // the same, with swipe navigation
    GObjet<WebKitSettings> reglagesInternes;        // both, without developer tools: the
    GObjet<WebKitSettings> reglagesInternesGestes;  // internal pages' world holds the bridge
    std::unique_ptr<MagasinFiltresWebkit> magasin;  // the profile's
    std::unique_ptr<MagasinFiltresWebkit> livres;   // the shipped one
    GObjet<GCancellable> annulation = GObjet<GCancellable>::adopter(g_cancellable_new());
    std::vector<ScriptWebkit> scripts;
    ScriptWebkit suiviSaisie;  // always there, whatever `scripts` holds
    ScriptWebkit suiviSelection;  // the same
    std::vector<std::shared_ptr<FiltreContenu>> filtres;
    // Navigations waiting for the rule lists, and the bound on that wait.
    bool retenue = false;
    std::vector<GObjet<WebKitPolicyDecision>> retenues;
    guint borneRetenue = 0;
    std::vector<VueWebkit*> vues;
    std::vector<std::unique_ptr<TelechargementWebkit>> telechargements;
    std::string schema;  // the internal one
    std::shared_ptr<RepliHttp> repliHttp;  // the profile's, handed to every view
    std::string gestionnaire;
    std::string monde;
    std::function<void(VueWeb&, std::optional<std::string>)> message;
    std::function<OriginesNotifications()> notifications;
    ConnexionG telechargementDemarre;
    ConnexionG notificationsInitiales;
    std::weak_ptr<Etat> soiMeme;  // what delayed work holds
    // The dictionaries cost the interface process some 13 MiB and a moment to load: they
    // come with the first text field that takes the keyboard, not with the first window.
    std::vector<std::string> languesOrthographe;
    bool orthographe = false;

    void activerOrthographe() {
        if (orthographe) return;
        orthographe = true;
        std::vector<const gchar*> liste;
        for (const auto& l : languesOrthographe) liste.push_back(l.c_str());
        liste.push_back(nullptr);
        webkit_web_context_set_spell_checking_enabled(contexte.get(), TRUE);
        webkit_web_context_set_spell_checking_languages(contexte.get(), liste.data());
    }
    std::shared_ptr<ReglagesImpression> impression = std::make_shared<ReglagesImpression>();  // for the run

    // Null when the widget belongs to none of this engine's views.
    VueWebkit* trouver(WebKitWebView* vue) const {
        for (VueWebkit* v : vues) {
            if (v->webkit() == vue) return v;
        }
        return nullptr;
    }

    // Rebuilds the view's scripts and filters from nothing. Removing all scripts also removes the
    // two trackers, so they have to be added again each time.
    void appliquer(WebKitUserContentManager* contenu) const {
        webkit_user_content_manager_remove_all_scripts(contenu);
        for (const ScriptWebkit& s : scripts) webkit_user_content_manager_add_script(contenu, s.get());
        webkit_user_content_manager_add_script(contenu, suiviSaisie.get());
        webkit_user_content_manager_add_script(contenu, suiviSelection.get());
        poserFiltres(contenu);
    }

    // Kept apart from `appliquer` so that a change of filter lists leaves the scripts alone. The
    // cast is unchecked: `filtres` may hold only non-null objects made by `compiler` or `charger`.
    void poserFiltres(WebKitUserContentManager* contenu) const {
        webkit_user_content_manager_remove_all_filters(contenu);
        for (const auto& f : filtres) {
            webkit_user_content_manager_add_filter(contenu, static_cast<const FiltreWebkit&>(*f).get());
        }
    }

    void relacher() {
        retenue = false;
        if (borneRetenue) g_source_remove(std::exchange(borneRetenue, 0));
        auto liste = std::move(retenues);
        retenues.clear();
        for (const auto& decision : liste) webkit_policy_decision_use(decision.get());
    }

    static void surTelechargement(WebKitNetworkSession*, WebKitDownload* telechargement, Etat* etat);
    static void surNotifications(WebKitWebContext* contexte, Etat* etat);
};

void MoteurWebkit::Etat::surNotifications(WebKitWebContext* contexte, Etat* etat) {
    const OriginesNotifications o = etat->notifications ? etat->notifications() : OriginesNotifications{};
    auto liste = [](const std::vector<std::string>& origines) {
        GList* l = nullptr;
        for (const auto& origine : origines) {
            if (auto* s = webkit_security_origin_new_for_uri(origine.c_str())) l = g_list_prepend(l, s);
        }
        return l;
    };
    GList* permises = liste(o.permises);
    GList* refusees = liste(o.refusees);
    webkit_web_context_initialize_notification_permissions(contexte, permises, refusees);
    auto liberer = [](gpointer s) { webkit_security_origin_unref(static_cast<WebKitSecurityOrigin*>(s)); };
    g_list_free_full(permises, liberer);
    g_list_free_full(refusees, liberer);
}

// Runs when the session starts a download: finds the view it came from, wraps the download, stores
// the wrapper, then lets that view's signal announce it to whoever decides what to do with it.
void MoteurWebkit::Etat::surTelechargement(WebKitNetworkSession*, WebKitDownload* telechargement, Etat* etat) {
    VueWebkit* vue = etat->trouver(webkit_download_get_web_view(telechargement));
    if (!vue) {
        // Nobody to decide where it goes.
        webkit_download_cancel(telechargement);
        return;
    }
    std::weak_ptr<Etat> faible = etat->soiMeme;
    // The erase destroys `fini` while its own callback is running, so the code that calls this
    // must not touch the object afterwards. The weak pointer covers an end reported after the
    // engine is gone.
    auto t = std::make_unique<TelechargementWebkit>(telechargement, [faible](TelechargementWebkit* fini) {
        if (auto e = faible.lock()) {
            std::erase_if(e->telechargements, [fini](const auto& p) { return p.get() == fini; });
        }
    });
    // A press this recent may be what started it (a slow server answers after a while).
    t->geste = vue->gesteRecent(std::chrono::seconds(10));
    // The reference survives both the move and any growth of the vector, since only the owning
    // pointer moves and not the object. Storing comes before the signal, so an end reported from
    // within a handler finds its entry to erase.
    TelechargementWebkit& reference = *t;
    etat->telechargements.push_back(std::move(t));
    vue->telechargement.emit(reference);
}

MoteurWebkit::MoteurWebkit(Configuration configuration) : etat_(std::make_shared<Etat>()) {
    const Rendu::SansGlIci sansGl;  // the context sets up its GL display as it is made
    Etat& e = *etat_;
    e.soiMeme = etat_;
    e.gestionnaire = configuration.gestionnaire;
    e.monde = configuration.monde;
    e.message = std::move(configuration.message);
    e.notifications = std::move(configuration.notifications);
    e.suiviSaisie.reset(webkit_user_script_new_for_world(saisie::kSuivi, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                         saisie::kMonde, nullptr, nullptr));
    e.suiviSelection.reset(webkit_user_script_new_for_world(
        menu_contextuel::kScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        menu_contextuel::kMonde, nullptr, nullptr));

    e.contexte = GObjet<WebKitWebContext>::adopter(webkit_web_context_new());
    webkit_web_context_set_cache_model(e.contexte.get(), WEBKIT_CACHE_MODEL_WEB_BROWSER);
    e.notificationsInitiales =
        ConnexionG(e.contexte.get(), "initialize-notification-permissions", Etat::surNotifications, &e);
    // Text fields underline misspelt words, with suggestions in their context menu, once a
    // field has taken the keyboard (`activerOrthographe`).
    {
        std::vector<std::string> noms;
        for (const gchar* const* n = g_get_language_names(); n && *n; ++n) noms.emplace_back(*n);
        e.languesOrthographe = languesOrthographe(noms);
    }
    if (!configuration.schema.empty()) {
        std::weak_ptr<Etat> faible = etat_;
        auto* schemas = new Schemas{std::move(configuration.repondre), configuration.schema,
                                    [faible]() -> WebKitNetworkSession* {
                                        auto etat = faible.lock();
                                        return etat ? etat->session.get() : nullptr;
                                    },
                                    GObjet<GCancellable>::retenir(e.annulation.get())};
        webkit_web_context_register_uri_scheme(e.contexte.get(), configuration.schema.c_str(), repondreSchema, schemas,
                                               [](gpointer s) { delete static_cast<Schemas*>(s); });
        // The browser's own pages are out of reach of web content: display-isolated, so no
        // page of another scheme (http, file, data) may load, embed, fetch or redirect to
        // them. Navigations left over are checked by each view's policy. Not "local" as well:
        // that leaves the pages unable to read a file the user picks (every blob read fails),
        // and adds nothing that isolation does not already refuse.
        WebKitSecurityManager* securite = webkit_web_context_get_security_manager(e.contexte.get());
        webkit_security_manager_register_uri_scheme_as_display_isolated(securite, configuration.schema.c_str());
        e.schema = configuration.schema;
    }
    e.repliHttp = configuration.repliHttp;

    g_mkdir_with_parents(configuration.donnees.c_str(), 0700);
    g_mkdir_with_parents(configuration.cache.c_str(), 0700);
    e.session = GObjet<WebKitNetworkSession>::adopter(
        webkit_network_session_new(configuration.donnees.c_str(), configuration.cache.c_str()));
    e.telechargementDemarre = ConnexionG(e.session.get(), "download-started", Etat::surTelechargement, &e);
    activerFavicons(e.session.get());
    // Sign-ins given to sites are kept in memory for the run, never in the desktop's keyring.
    webkit_network_session_set_persistent_credential_storage_enabled(e.session.get(), FALSE);

    g_mkdir_with_parents(configuration.filtres.c_str(), 0700);
    e.magasin = std::make_unique<MagasinFiltresWebkit>(configuration.filtres);
    e.livres = std::make_unique<MagasinFiltresWebkit>(configuration.filtresLivres);

    // Swipe navigation snapshots the view on each navigation, which crashes a view that is
    // not realized (the hidden account view): only views on screen get it.
    e.reglages = GObjet<WebKitSettings>::adopter(nouveauxReglages(configuration.suffixeAgent, false));
    e.reglagesGestes = GObjet<WebKitSettings>::adopter(nouveauxReglages(configuration.suffixeAgent, true));
    e.reglagesInternes = GObjet<WebKitSettings>::adopter(nouveauxReglages(configuration.suffixeAgent, false, false));
    e.reglagesInternesGestes =
        GObjet<WebKitSettings>::adopter(nouveauxReglages(configuration.suffixeAgent, true, false));
}

MoteurWebkit::~MoteurWebkit() {
    if (etat_->borneRetenue) g_source_remove(std::exchange(etat_->borneRetenue, 0));
    etat_->retenues.clear();  // their views go with the engine
    g_cancellable_cancel(etat_->annulation.get());
    etat_->magasin.reset();  // their completions end with the engine
    etat_->livres.reset();
    // Downloads that nobody will place any more are stopped rather than left to the engine.
    for (const auto& t : etat_->telechargements) t->abandonner();
    etat_->telechargementDemarre.couper();
    etat_->notificationsInitiales.couper();
}

WebKitWebContext* MoteurWebkit::contexte() const { return etat_->contexte.get(); }
WebKitNetworkSession* MoteurWebkit::session() const { return etat_->session.get(); }

namespace {

// Holds a view's navigations while the engine says so. Connected after the view's own
// policy, so it sees only what that policy lets the engine follow.
struct Retenue {
    std::weak_ptr<MoteurWebkit::Etat> etat;
    ConnexionG connexion;

    static gboolean politique(WebKitWebView*, WebKitPolicyDecision* d, WebKitPolicyDecisionType type, Retenue* r) {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto e = r->etat.lock();
        if (!e || !e->retenue) return FALSE;
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(d));
        const char* cible = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        const char* schema = cible ? g_uri_peek_scheme(cible) : nullptr;  // interned
        if (schema && !e->schema.empty() && e->schema == schema) return FALSE;
        e->retenues.push_back(GObjet<WebKitPolicyDecision>::retenir(d));
        return TRUE;
    }
};

// Runs `retirer` when the view that keeps it goes (and only then: not copyable).
class Inscription {
public:
    explicit Inscription(std::function<void()> retirer) : retirer_(std::move(retirer)) {}
    ~Inscription() { retirer_(); }
    Inscription(const Inscription&) = delete;
    Inscription& operator=(const Inscription&) = delete;

private:
    std::function<void()> retirer_;
};

}  // namespace

std::unique_ptr<VueWeb> MoteurWebkit::creer(VueWeb* apparentee) {
    Etat& e = *etat_;
    auto contenu = GObjet<WebKitUserContentManager>::adopter(webkit_user_content_manager_new());
    e.appliquer(contenu.get());

    GtkWidget* widget = nullptr;
    auto* parent = dynamic_cast<VueWebkit*>(apparentee);
    if (parent) {
        widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", parent->webkit(),
                                         "user-content-manager", contenu.get(), "settings", e.reglages.get(),
                                         nullptr));
    } else {
        widget = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", e.contexte.get(), "network-session",
                                         e.session.get(), "user-content-manager", contenu.get(), "settings",
                                         e.reglages.get(), nullptr));
    }
    auto vue = std::make_unique<VueWebkit>(GObjet<WebKitWebView>::adopter(WEBKIT_WEB_VIEW(widget)),
                                           std::move(contenu));
    vue->schemaInterne(e.schema);
    vue->repliHttp(e.repliHttp);
    vue->partagerImpression(e.impression);
    vue->reglagesSelonAffichage(e.reglages.get(), e.reglagesGestes.get());
    vue->reglagesInternes(e.reglagesInternes.get(), e.reglagesInternesGestes.get());
    if (parent) vue->partagerProcessus(*parent);
    VueWebkit* brute = vue.get();
    std::weak_ptr<Etat> faible = etat_;
    if (!e.gestionnaire.empty()) {
        vue->ecouterMessages(e.gestionnaire.c_str(), e.monde.empty() ? nullptr : e.monde.c_str(),
                             [faible, brute](std::optional<std::string> corps) {
                                 auto etat = faible.lock();
                                 if (!etat || !etat->message) return;
                                 auto message = etat->message;  // may outlive the view it names
                                 message(*brute, corps);
                             });
    }
    auto retenue = std::make_shared<Retenue>();
    retenue->etat = etat_;
    retenue->connexion = ConnexionG(widget, "decide-policy", Retenue::politique, retenue.get());
    vue->garder(retenue);
    e.vues.push_back(brute);
    // The typing watcher says when a text field first takes the keyboard.
    struct DemandeOrthographe {
        std::weak_ptr<Etat> etat;
        ConnexionG connexion;
        static void recue(WebKitUserContentManager*, JSCValue*, DemandeOrthographe* d) {
            if (auto etat = d->etat.lock()) etat->activerOrthographe();
        }
    };
    if (!e.orthographe) {
        auto demande = std::make_shared<DemandeOrthographe>();
        demande->etat = faible;
        const std::string signal = std::string("script-message-received::") + saisie::kMessageChamp;
        demande->connexion = ConnexionG(vue->contenu(), signal.c_str(), DemandeOrthographe::recue, demande.get());
        webkit_user_content_manager_register_script_message_handler(vue->contenu(), saisie::kMessageChamp,
                                                                    saisie::kMonde);
        vue->garder(demande);
    }
    vue->garder(std::make_shared<Inscription>([faible, brute] {
        if (auto etat = faible.lock()) std::erase(etat->vues, brute);
    }));
    return vue;
}

// Replaces the whole list, then brings the open views up to date. Injection happens at document
// start, so a page already loaded sees the change only at its next load. Unlike the two trackers,
// these scripts run in the top frame only.
void MoteurWebkit::scripts(const std::vector<ScriptPage>& scripts) {
    Etat& e = *etat_;
    e.scripts.clear();
    for (const ScriptPage& s : scripts) {
        std::vector<const gchar*> motifs;
        for (const std::string& m : s.seulement) motifs.push_back(m.c_str());
        motifs.push_back(nullptr);
        // A null list means every address, which is what an empty `seulement` stands for. With one
        // pattern `p`, the list passed is `p` followed by null.
        const gchar* const* liste = s.seulement.empty() ? nullptr : motifs.data();
        // Without a `monde`, the script shares the page's own world and each can see the other's
        // variables; with a name, it runs isolated from the page's scripts.
        WebKitUserScript* script =
            s.monde.empty()
                ? webkit_user_script_new(s.source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, liste, nullptr)
                : webkit_user_script_new_for_world(s.source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, s.monde.c_str(),
                                                   liste, nullptr);
        e.scripts.emplace_back(script);
    }
    for (VueWebkit* v : e.vues) e.appliquer(v->contenu());
}

void MoteurWebkit::iconePage(const std::string& page, std::function<void(IconeSite)> fin) {
    iconeStockee(etat_->session.get(), page, etat_->annulation.get(), std::move(fin));
}

// Throws `std::bad_cast` when the engine is of another kind, so it is for code that already knows
// it runs on WebKit.
MoteurWebkit& MoteurWebkit::de(MoteurWeb& moteur) { return dynamic_cast<MoteurWebkit&>(moteur); }

std::unique_ptr<MoteurWeb> creerMoteurWeb(ConfigurationMoteurWeb configuration) {
    return std::make_unique<MoteurWebkit>(std::move(configuration));
}

// Open views get the new lists at once, and `creer` gives them to later views from `e.filtres`.
// Scripts are not touched.
void MoteurWebkit::filtres(std::vector<std::shared_ptr<FiltreContenu>> listes) {
    Etat& e = *etat_;
    e.filtres = std::move(listes);
    for (VueWebkit* v : e.vues) e.poserFiltres(v->contenu());
}

void MoteurWebkit::compiler(const std::string& identifiant, const std::string& json,
                            std::function<void(std::shared_ptr<FiltreContenu>, IssueCompilation)> fin) {
    etat_->magasin->compiler(identifiant, json, std::move(fin));
}

void MoteurWebkit::charger(const std::string& identifiant, std::function<void(std::shared_ptr<FiltreContenu>)> fin) {
    etat_->magasin->charger(identifiant, std::move(fin));
}

MagasinFiltres& MoteurWebkit::livres() { return *etat_->livres; }

void MoteurWebkit::retenir(bool retenir) {
    Etat& e = *etat_;
    if (!retenir) {
        e.relacher();
        return;
    }
    e.retenue = true;
    if (e.borneRetenue) return;
    // Pages wait for the lists a few milliseconds; a store that never answers costs them
    // no more than this.
    e.borneRetenue = g_timeout_add_seconds(3, [](gpointer d) -> gboolean {
        auto* etat = static_cast<Etat*>(d);
        etat->borneRetenue = 0;
        etat->relacher();
        return G_SOURCE_REMOVE;
    }, &e);
}

void MoteurWebkit::apparenceSombre(bool sombre) {
    // WebKitGTK reads the display's GTK setting for prefers-color-scheme.
    // Setting it, even to the value it has, makes GTK load its theme again.
    if (GtkSettings* reglages = gtk_settings_get_default()) {
        gboolean actuel = FALSE;
        g_object_get(reglages, "gtk-application-prefer-dark-theme", &actuel, nullptr);
        if (static_cast<bool>(actuel) != sombre) {
            g_object_set(reglages, "gtk-application-prefer-dark-theme", sombre ? TRUE : FALSE, nullptr);
        }
    }
}

void MoteurWebkit::effacerDonnees(bool cookiesEtStockage, bool caches, std::chrono::microseconds periode,
                                  std::function<void()> fin) {
    int types = 0;
    if (cookiesEtStockage) {
        types |= WEBKIT_WEBSITE_DATA_COOKIES | WEBKIT_WEBSITE_DATA_LOCAL_STORAGE | WEBKIT_WEBSITE_DATA_SESSION_STORAGE |
                 WEBKIT_WEBSITE_DATA_INDEXEDDB_DATABASES | WEBKIT_WEBSITE_DATA_SERVICE_WORKER_REGISTRATIONS |
                 WEBKIT_WEBSITE_DATA_DOM_CACHE | WEBKIT_WEBSITE_DATA_HSTS_CACHE;
    }
    if (caches) types |= WEBKIT_WEBSITE_DATA_DISK_CACHE | WEBKIT_WEBSITE_DATA_MEMORY_CACHE;
    // The soup cookie jar keeps no modification time, and the engine leaves every cookie in
    // place when given a span (with a warning): a recent sign-in would survive "last hour".
    // Cookies asked for go whole, whatever the period; the rest by the span.
    const bool cookiesAPart = (types & WEBKIT_WEBSITE_DATA_COOKIES) && periode != std::chrono::microseconds::zero();
    struct Attente {
        std::weak_ptr<Etat> etat;
        std::function<void()> fin;
        int restent;
    };
    auto attente = std::make_shared<Attente>(Attente{etat_, std::move(fin), cookiesAPart ? 2 : 1});
    auto vider = [this, attente](int genres, std::chrono::microseconds depuis) {
        webkit_website_data_manager_clear(
            webkit_network_session_get_website_data_manager(etat_->session.get()),
            static_cast<WebKitWebsiteDataTypes>(genres), static_cast<GTimeSpan>(depuis.count()),
            etat_->annulation.get(),
            [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
                std::unique_ptr<std::shared_ptr<Attente>> a(static_cast<std::shared_ptr<Attente>*>(donnee));
                GError* brute = nullptr;
                webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), resultat, &brute);
                ErreurG erreur(brute);
                if (erreur && g_error_matches(erreur.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
                Attente& attente = **a;
                if (--attente.restent > 0 || !attente.etat.lock()) return;
                if (attente.fin) attente.fin();
            },
            new std::shared_ptr<Attente>(attente));
    };
    if (cookiesAPart) {
        vider(WEBKIT_WEBSITE_DATA_COOKIES, std::chrono::microseconds::zero());
        types &= ~WEBKIT_WEBSITE_DATA_COOKIES;
    }
    vider(types, periode);
}

void MoteurWebkit::effacerSite(const std::string& hote, std::function<void()> fin) {
    constexpr auto types = static_cast<WebKitWebsiteDataTypes>(
        WEBKIT_WEBSITE_DATA_COOKIES | WEBKIT_WEBSITE_DATA_LOCAL_STORAGE | WEBKIT_WEBSITE_DATA_SESSION_STORAGE |
        WEBKIT_WEBSITE_DATA_INDEXEDDB_DATABASES | WEBKIT_WEBSITE_DATA_DISK_CACHE | WEBKIT_WEBSITE_DATA_MEMORY_CACHE |
        WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE | WEBKIT_WEBSITE_DATA_SERVICE_WORKER_REGISTRATIONS |
        WEBKIT_WEBSITE_DATA_DOM_CACHE | WEBKIT_WEBSITE_DATA_HSTS_CACHE);
    struct Attente {
        std::weak_ptr<Etat> etat;
        std::string hote;
        std::function<void()> fin;
        void finir() {
            if (etat.lock() && fin) fin();
        }
    };
    auto* gestionnaire = webkit_network_session_get_website_data_manager(etat_->session.get());
    // First what is stored and under which names, then those of the site.
    webkit_website_data_manager_fetch(
        gestionnaire, types, etat_->annulation.get(),
        [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
            std::unique_ptr<Attente> attente(static_cast<Attente*>(donnee));
            GError* brute = nullptr;
            GList* tout = webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), resultat, &brute);
            ErreurG erreur(brute);
            if (erreur && g_error_matches(erreur.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
            auto etat = attente->etat.lock();
            if (!etat) return;
            GList* siens = nullptr;
            for (GList* l = tout; l; l = l->next) {
                auto* d = static_cast<WebKitWebsiteData*>(l->data);
                const char* nom = webkit_website_data_get_name(d);
                if (nom && donneesDuSite(nom, attente->hote)) siens = g_list_prepend(siens, d);
            }
            if (!siens) {
                g_list_free_full(tout, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
                return attente->finir();
            }
            webkit_website_data_manager_remove(
                WEBKIT_WEBSITE_DATA_MANAGER(source), types, siens, etat->annulation.get(),
                [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
                    std::unique_ptr<Attente> attente(static_cast<Attente*>(donnee));
                    GError* brute = nullptr;
                    webkit_website_data_manager_remove_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), resultat, &brute);
                    ErreurG erreur(brute);
                    if (erreur && g_error_matches(erreur.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
                    attente->finir();
                },
                attente.release());
            // The engine took what it needs of the list before returning.
            g_list_free(siens);
            g_list_free_full(tout, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
        },
        new Attente{etat_, hote, std::move(fin)});
}

}  // namespace sorvenia
