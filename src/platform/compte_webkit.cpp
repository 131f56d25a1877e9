#include "platform/compte_webkit.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <glibmm/main.h>
#include <libsoup/soup.h>
#include <webkit/webkit.h>

#include "account/corps_json.hpp"
#include "account/service.hpp"
#include "interfaces/gobjet.hpp"
#include "platform/echange_borne.hpp"

namespace sorvenia {

namespace {

// Storage belongs to an origin, so this must run in a page loaded from the service itself. With
// neither entry present the expression is null, which jetonDe reads as no token.
constexpr const char* kScriptJeton =
    "localStorage.getItem('sorvenia.token') || sessionStorage.getItem('sorvenia.token')";

// The script's result as JSON text: a non-empty string is the token, anything else is none.
std::optional<std::string> jetonDe(const std::optional<std::string>& resultat) {
    if (!resultat) return std::nullopt;
    // Exceptions are off: malformed text gives a discarded value, which is not a string. So "abc"
    // in quotes yields abc, while null, 42 and an empty string yield none.
    nlohmann::json valeur = nlohmann::json::parse(*resultat, nullptr, false);
    if (!valeur.is_string()) return std::nullopt;
    std::string jeton = valeur.get<std::string>();
    if (jeton.empty()) return std::nullopt;
    return jeton;
}

// Whether a site-data record named `nom` (a registrable domain, an address, "localhost") may
// hold the storage of `hote`: the same name, or a domain above it.
bool concerne(const std::string& nom, const std::string& hote) {
    // An empty name would otherwise equal an empty host, or match one ending with a dot.
    if (nom.empty()) return false;
    const std::string n = ChaineG(g_ascii_strdown(nom.c_str(), -1)).get();
    // The dot keeps the match on a label boundary: for the host app.example.org, the name
    // example.org matches but ample.org does not. A record for a subdomain of the host does not
    // match either.
    return hote == n || (hote.size() > n.size() && hote.ends_with("." + n));
}

// The lower-case host of `adresse`; empty when it has none.
std::string hoteDe(const std::string& adresse) {
    GUri* uri = g_uri_parse(adresse.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return {};
    const char* h = g_uri_get_host(uri);
    // The host pointer belongs to the GUri, so the lower-case copy is made before the unref below.
    std::string hote = h ? ChaineG(g_ascii_strdown(h, -1)).get() : "";
    g_uri_unref(uri);
    return hote;
}

// One token reading: its own hidden view, kept until the outcome is delivered.
struct Lecture {
    std::unique_ptr<VueWeb> vue;
    std::function<void(std::optional<std::string>)> fin;
    bool fini = false;
    bool evaluation = false;  // the page loaded; the script's answer decides
    sigc::connection minuterie;
    sigc::connection reussi;
    sigc::connection termine;

    // Runs before the members are destroyed, so the signals are cut while the view still exists.
    // It matters for readings still in progress when the state goes; livrer has already cut the
    // others.
    ~Lecture() {
        minuterie.disconnect();
        reussi.disconnect();
        termine.disconnect();
    }
};

// One API call, held by the exchange's completion until it runs; its delay is the exchange's.
struct Appel {
    GObjet<SoupMessage> message;
    GObjet<GCancellable> annulation = GObjet<GCancellable>::adopter(g_cancellable_new());
    std::function<void(ReponseCompte)> fin;
    bool fini = false;
};

}  // namespace

struct CompteWebkit::Etat {
    std::function<FabriqueVues&()> fabrique;
    std::function<WebKitNetworkSession*()> sessionVues;
    // Cancels the question about the storage; API calls have their own.
    GObjet<GCancellable> annulation = GObjet<GCancellable>::adopter(g_cancellable_new());
    std::chrono::milliseconds delaiJeton;
    std::chrono::milliseconds delaiAppel;
    // The lasting owner of each reading in progress: the slots hold it weakly, so erasing it here
    // lets it go.
    std::vector<std::shared_ptr<Lecture>> lectures;
    // Views of ended readings: never destroyed inside their own notices, so released on idle.
    std::vector<std::unique_ptr<VueWeb>> aLiberer;
    sigc::connection liberation;
    GObjet<SoupSession> session;
    // Weak, so the list does not prolong a finished call; appeler prunes the expired entries.
    std::vector<std::weak_ptr<Appel>> appels;

    // The single way out of a view reading: the script's answer, a failed load and the time-out
    // all come here, and the first one wins.
    void livrer(const std::shared_ptr<Lecture>& lecture, std::optional<std::string> jeton, std::weak_ptr<Etat> soi) {
        if (lecture->fini) return;
        // Marked and disconnected before the view is stopped, so that a notice raised by the stop
        // cannot deliver a second time.
        lecture->fini = true;
        lecture->minuterie.disconnect();
        lecture->reussi.disconnect();
        lecture->termine.disconnect();
        auto fin = std::exchange(lecture->fin, {});
        if (lecture->vue) {
            lecture->vue->arreter();
            aLiberer.push_back(std::move(lecture->vue));
            // One pending idle call is enough: it clears whatever has been added by the time it
            // runs.
            if (!liberation.connected()) {
                liberation = Glib::signal_idle().connect([soi] {
                    if (auto etat = soi.lock()) etat->aLiberer.clear();
                    return false;
                });
            }
        }
        // `lecture` must not refer to an element of this vector, which erasing would invalidate;
        // lireParVue passes its own locked copy.
        std::erase(lectures, lecture);
        // Last, once the state is consistent again: the completion may start another reading at
        // once.
        if (fin) fin(std::move(jeton));
    }

    ~Etat() {
        g_cancellable_cancel(annulation.get());
        liberation.disconnect();
        for (const auto& a : appels) {
            if (auto appel = a.lock()) g_cancellable_cancel(appel->annulation.get());
        }
    }
};

CompteWebkit::CompteWebkit(std::function<FabriqueVues&()> fabrique, std::chrono::milliseconds delaiJeton,
                           std::chrono::milliseconds delaiAppel, std::function<WebKitNetworkSession*()> session)
    : etat_(std::make_shared<Etat>()) {
    etat_->fabrique = std::move(fabrique);
    etat_->sessionVues = std::move(session);
    etat_->delaiJeton = delaiJeton;
    etat_->delaiAppel = delaiAppel;
}

CompteWebkit::~CompteWebkit() = default;

// A reading still waiting for the storage answer has no view yet and is not counted.
std::size_t CompteWebkit::vuesTenues() const { return etat_->lectures.size() + etat_->aLiberer.size(); }

void CompteWebkit::jeton(std::function<void(std::optional<std::string>)> fin) {
    std::weak_ptr<Etat> soi = etat_;
    const std::string adresse = Service::adresse("/robots.txt");
    if (adresse.empty()) {
        // Delivered from the main loop even though the outcome is known, so that the caller's
        // completion does not run before this method has returned.
        Glib::signal_idle().connect_once([soi, fin = std::move(fin)] {
            if (soi.lock() && fin) fin(std::nullopt);
        });
        return;
    }
    WebKitNetworkSession* session = etat_->sessionVues ? etat_->sessionVues() : nullptr;
    if (!session) {
        lireParVue(adresse, std::move(fin), etat_->delaiJeton);
        return;
    }
    // The network process answers the question about the storage; one that never answers
    // must not hold the reading: its delay runs from here.
    struct Question {
        // A raw pointer, to be followed only after `etat` has locked.
        CompteWebkit* compte;
        std::weak_ptr<Etat> etat;
        std::string adresse;
        std::function<void(std::optional<std::string>)> fin;
        std::chrono::steady_clock::time_point debut = std::chrono::steady_clock::now();
        bool fini = false;
        sigc::connection minuterie;
    };
    auto question = std::make_shared<Question>(Question{this, etat_, adresse, std::move(fin)});
    // The fetch's user data owns the question; the timer only points at it. When the delay runs
    // out first, `fini` makes the engine's late answer go unused.
    question->minuterie = Glib::signal_timeout().connect(
        [faible = std::weak_ptr<Question>(question)] {
            auto q = faible.lock();
            if (!q || q->fini) return false;
            q->fini = true;
            if (q->etat.lock() && q->fin) std::exchange(q->fin, {})(std::nullopt);
            return false;
        },
        static_cast<unsigned>(etat_->delaiJeton.count()));
    webkit_website_data_manager_fetch(
        webkit_network_session_get_website_data_manager(session), WEBKIT_WEBSITE_DATA_LOCAL_STORAGE,
        etat_->annulation.get(),
        [](GObject* source, GAsyncResult* resultat, gpointer donnee) {
            // The callback also runs after a cancellation, so the heap-held pointer passed as user
            // data is taken over first and freed on every path.
            const std::unique_ptr<std::shared_ptr<Question>> tenue(static_cast<std::shared_ptr<Question>*>(donnee));
            const std::shared_ptr<Question> q = *tenue;
            q->minuterie.disconnect();
            GError* brute = nullptr;
            // Finished even if the account has gone: the call hands over a list that has to be
            // freed.
            GList* donnees =
                webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), resultat, &brute);
            ErreurG erreur(brute);
            const std::string hote = hoteDe(q->adresse);
            bool peutEtre = erreur != nullptr || hote.empty();  // in doubt, read it
            for (GList* l = donnees; l; l = l->next) {
                const char* nom = webkit_website_data_get_name(static_cast<WebKitWebsiteData*>(l->data));
                peutEtre = peutEtre || (nom && concerne(nom, hote));
            }
            // Freed ahead of the early return below, as the names have been compared by now.
            g_list_free_full(donnees, [](gpointer d) { webkit_website_data_unref(static_cast<WebKitWebsiteData*>(d)); });
            // The account went (its completions are dropped), or the delay ran out first.
            if (!q->etat.lock() || q->fini) return;
            q->fini = true;
            if (peutEtre) {
                // The view gets only what the question left: with a delay of 10000 ms and an
                // answer after 1200 ms, 8800 ms remain. The floor of 0 matters because the timer
                // casts to unsigned, where a negative rest would become a very long delay.
                const auto passe = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - q->debut);
                const auto delai = q->etat.lock()->delaiJeton;
                q->compte->lireParVue(q->adresse, std::move(q->fin), std::max(delai - passe, std::chrono::milliseconds(0)));
            } else if (q->fin) {
                q->fin(std::nullopt);
            }
        },
        new std::shared_ptr<Question>(question));
}

void CompteWebkit::lireParVue(const std::string& adresse, std::function<void(std::optional<std::string>)> fin,
                              std::chrono::milliseconds delai) {
    std::weak_ptr<Etat> soi = etat_;
    auto lecture = std::make_shared<Lecture>();
    lecture->fin = std::move(fin);
    lecture->vue = etat_->fabrique().creer();
    // The view's slots are stored in the view, which the reading owns: a strong pointer in them
    // would form a cycle and keep both alive.
    std::weak_ptr<Lecture> faible = lecture;
    const auto livrer = [soi, faible](std::optional<std::string> jeton) {
        auto etat = soi.lock();
        auto l = faible.lock();
        if (etat && l) etat->livrer(l, std::move(jeton), soi);
    };
    lecture->reussi = lecture->vue->chargementReussi.connect([faible, livrer] {
        auto l = faible.lock();
        if (!l || l->fini || l->evaluation) return;
        // Set before the script starts: a successful load ends too, and its end notice would
        // otherwise deliver no token before the answer comes. It also keeps a second success
        // notice from running the script again.
        l->evaluation = true;
        l->vue->evaluer(kScriptJeton, [livrer](std::optional<std::string> resultat) { livrer(jetonDe(resultat)); });
    });
    // A load that ended without success (refused, unreachable, stopped) gives nothing at once.
    lecture->termine = lecture->vue->chargementFini.connect([faible, livrer] {
        auto l = faible.lock();
        if (l && !l->evaluation) livrer(std::nullopt);
    });
    lecture->minuterie = Glib::signal_timeout().connect(
        [livrer] {
            livrer(std::nullopt);
            return false;
        },
        static_cast<unsigned>(delai.count()));
    // Registered before loading, with the signals already connected: a load that failed at once
    // would otherwise erase nothing and leave an ended reading in the list.
    etat_->lectures.push_back(lecture);
    lecture->vue->charger(adresse);
}

void CompteWebkit::appeler(const std::string& methode, const std::string& chemin, const std::string& jeton,
                           std::optional<nlohmann::json> corps, std::function<void(ReponseCompte)> fin) {
    Etat& e = *etat_;
    std::weak_ptr<Etat> soi = etat_;
    const std::string adresse = Service::adresse(chemin);
    SoupMessage* brut = adresse.empty() ? nullptr : soup_message_new(methode.c_str(), adresse.c_str());
    if (!brut) {
        Glib::signal_idle().connect_once([soi, fin = std::move(fin)] {
            if (soi.lock() && fin) fin(ReponseCompte{});
        });
        return;
    }
    auto appel = std::make_shared<Appel>();
    appel->message = GObjet<SoupMessage>::adopter(brut);
    appel->fin = std::move(fin);

    SoupMessageHeaders* entetes = soup_message_get_request_headers(brut);
    const std::string autorisation = "Bearer " + jeton;
    soup_message_headers_replace(entetes, "Authorization", autorisation.c_str());
    if (corps) {
        // A body that cannot be written goes as none, the content type kept.
        soup_message_headers_replace(entetes, "Content-Type", "application/json");
        if (std::optional<std::string> texte = ecrireCorps(*corps)) {
            OctetsG octets(g_bytes_new(texte->data(), texte->size()));
            soup_message_set_request_body_from_bytes(brut, "application/json", octets.get());
        }
    }

    if (!e.session) e.session = GObjet<SoupSession>::adopter(soup_session_new());
    std::erase_if(e.appels, [](const std::weak_ptr<Appel>& a) { return a.expired(); });
    e.appels.push_back(appel);

    // No redirection is followed: a 3xx is the answer, so the token and the body never go on to
    // another address.
    auto corpsRecu = std::make_shared<std::string>();
    GCancellable* annulation = appel->annulation.get();
    echanger(e.session.get(), GObjet<SoupMessage>::retenir(brut), annulation, Redirections::aucune, {},
             Bornes{kTailleReponseMax, e.delaiAppel},
             [corpsRecu](const char* d, std::size_t n) {
                 corpsRecu->append(d, n);
                 return true;
             },
             [appel, soi, corpsRecu](unsigned statut) {
                 Appel& a = *appel;
                 if (a.fini) return;
                 a.fini = true;
                 auto fin = std::exchange(a.fin, {});
                 // Gone with its owner: cancelled, nothing to tell.
                 if (!soi.lock() || !fin) return;
                 // No whole answer within the bounds (transport, TLS, delay, size): none.
                 fin(statut == 0 ? ReponseCompte{} : lireReponse(static_cast<int>(statut), *corpsRecu));
             });
}

}  // namespace sorvenia
