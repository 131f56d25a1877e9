/*
 * Turns a page's permission request into an answer. `demander` works out the site, refuses what
 * cannot be asked, then looks for a remembered decision, and only queues the request when neither
 * settles it. Queued requests leave through `repondre`, `oublier` or the destructor, and each of
 * these calls the request's `fin`. One queue serves all pages, told apart by their `page` pointer,
 * and its order decides which request a page's prompt shows.
 */
#include "window/logique/permissions.hpp"

#include <algorithm>

#include <glib.h>

#include "engine/logique/internes.hpp"
#include "settings/permissions_sites.hpp"

namespace sorvenia {

std::optional<SitePermission> sitePermission(const std::optional<std::string>& adresse) {
    // `c_str()` would end at an embedded NUL, so the parser would judge only the part before it.
    if (!adresse || adresse->find('\0') != std::string::npos) return std::nullopt;
    GUri* uri = g_uri_parse(adresse->c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return std::nullopt;
    std::optional<SitePermission> site;
    const char* schema = g_uri_get_scheme(uri);
    const char* hote = g_uri_get_host(uri);
    if (schema && hote && *hote) {
        gchar* s = g_ascii_strdown(schema, -1);
        gchar* h = g_ascii_strdown(hote, -1);  // host names are case-free
        const std::string sch = s, hte = h;
        g_free(s);
        g_free(h);
        const int port = g_uri_get_port(uri);
        const bool propre = port <= 0 || (port == 80 && sch == "http") || (port == 443 && sch == "https");
        if (sch == "http" || sch == "https") {
            // GLib returns an IPv6 host without its brackets; they are put back so that the port
            // stays distinct, as in "[::1]:8080".
            const std::string nom = (hte.find(':') != std::string::npos ? "[" + hte + "]" : hte) +
                                    (propre ? std::string() : ":" + std::to_string(port));
            site = SitePermission{sch + "://" + nom, nom};
        }
    }
    g_uri_unref(uri);
    return site;
}

std::string nomSite(const std::string& origine) {
    const auto fin = origine.find("://");
    return fin == std::string::npos ? origine : origine.substr(fin + 3);
}

namespace {

// Each phrase must read on after "veut ", as `textePermission` joins them.
std::string action(GenrePermission g) {
    switch (g) {
        case GenrePermission::camera: return "utiliser ta caméra";
        case GenrePermission::micro: return "utiliser ton micro";
        case GenrePermission::ecran: return "partager ton écran";
        case GenrePermission::position: return "connaître ta position";
        case GenrePermission::notifications: return "t'envoyer des notifications";
        case GenrePermission::pointeur: return "capturer ton pointeur";
        case GenrePermission::clesMedia: return "lire des contenus protégés";
        case GenrePermission::pressePapiers: return "lire ton presse-papiers";
        case GenrePermission::appareils: return "connaître tes caméras et tes micros";
        case GenrePermission::donneesSite: return "accéder à ses cookies depuis ce site";
    }
    return "";
}

}  // namespace

std::string textePermission(const std::string& nom, const std::vector<GenrePermission>& genres) {
    std::vector<std::string> actions;
    const bool camera = std::find(genres.begin(), genres.end(), GenrePermission::camera) != genres.end();
    // Walking the fixed list rather than `genres` gives the same wording whatever order the page
    // asked in, and names a repeated kind once.
    for (GenrePermission g : kGenresPermission) {
        if (std::find(genres.begin(), genres.end(), g) == genres.end()) continue;
        // Both devices of a call in one phrase.
        if (g == GenrePermission::micro && camera) {
            // Relies on `kGenresPermission` placing camera directly before micro: `actions.back()`
            // has to be the camera's phrase.
            actions.back() += " et ton micro";
            continue;
        }
        actions.push_back(action(g));
    }
    std::string texte = nom + " veut ";
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Only the last join uses "et": three actions read "a, b et c".
        if (i > 0) texte += i + 1 == actions.size() ? " et " : ", ";
        texte += actions[i];
    }
    return texte + ".";
}

std::string libelleGenre(GenrePermission genre) {
    switch (genre) {
        case GenrePermission::camera: return "Caméra";
        case GenrePermission::micro: return "Micro";
        case GenrePermission::ecran: return "Partage d'écran";
        case GenrePermission::position: return "Position";
        case GenrePermission::notifications: return "Notifications";
        case GenrePermission::pointeur: return "Capture du pointeur";
        case GenrePermission::clesMedia: return "Contenus protégés";
        case GenrePermission::pressePapiers: return "Presse-papiers";
        case GenrePermission::appareils: return "Liste des caméras et micros";
        case GenrePermission::donneesSite: return "Cookies sur d'autres sites";
    }
    return "";
}

std::optional<bool> decisionRetenue(const PermissionsSites& choix, const std::string& origine,
                                    const std::vector<GenrePermission>& genres) {
    // Without this test an empty list would pass the loop with `tous` still true and count as
    // allowed.
    if (genres.empty()) return false;
    bool tous = true;
    for (GenrePermission g : genres) {
        const auto c = choix.choix(origine, g);
        // `c` is an optional: this matches a stored refusal only, not a missing choice. The loop
        // goes on after a missing choice because a later kind may still be blocked, which
        // outweighs it.
        if (c == false) return false;
        if (!c) tous = false;
    }
    if (tous) return true;
    return std::nullopt;
}

// Held by pointer in the queue, so a `Demande` keeps its address when the vector grows or shifts.
struct AttentePermissions::Attente {
    Demande demande;
    std::function<void(bool)> fin;
};

AttentePermissions::AttentePermissions(PermissionsSites& choix) : choix_(choix) {}

AttentePermissions::~AttentePermissions() {
    // Takes the queue out before calling anyone, so a callback that looks at it finds it empty.
    // `change` is not emitted here.
    auto restantes = std::move(demandes_);
    for (auto& a : restantes) {
        if (auto f = std::move(a->fin)) f(false);
    }
}

AttentePermissions::Issue AttentePermissions::demander(const void* page, const std::optional<std::string>& adresse,
                                                       std::vector<GenrePermission> genres,
                                                       std::function<void(bool)> fin) {
    const auto site = sitePermission(adresse);
    const bool interne = adresse && estInterne(*adresse);
    // With `kMaxParPage` requests already waiting for this page, the next is refused even if a
    // remembered choice would have allowed it. In this branch and the next, `fin` runs before
    // `demander` returns and `change` stays silent.
    if (!site || interne || genres.empty() || enAttente(page) >= kMaxParPage) {
        fin(false);
        return Issue::refusee;
    }
    if (const auto d = decisionRetenue(choix_, site->origine, genres)) {
        fin(*d);
        return *d ? Issue::autorisee : Issue::refusee;
    }
    auto a = std::make_unique<Attente>();
    a->demande = {page, *site, genres, textePermission(site->nom, genres), ++compteur_};
    a->fin = std::move(fin);
    demandes_.push_back(std::move(a));
    change.emit();
    return Issue::enAttente;
}

// New requests are appended, so the first match is the oldest. The pointer is valid only until
// that request is answered or dropped.
const AttentePermissions::Demande* AttentePermissions::premiere(const void* page) const {
    for (const auto& a : demandes_) {
        if (a->demande.page == page) return &a->demande;
    }
    return nullptr;
}

std::size_t AttentePermissions::enAttente(const void* page) const {
    return static_cast<std::size_t>(
        std::count_if(demandes_.begin(), demandes_.end(), [page](const auto& a) { return a->demande.page == page; }));
}

void AttentePermissions::repondre(const void* page, bool autorise, bool retenir) {
    const auto it = std::find_if(demandes_.begin(), demandes_.end(), [page](const auto& a) { return a->demande.page == page; });
    if (it == demandes_.end()) return;
    std::vector<std::unique_ptr<Attente>> finies;
    // `finies` takes ownership before the erase, which keeps `d` valid while the loops below read
    // it.
    finies.push_back(std::move(*it));
    demandes_.erase(it);
    const Demande& d = finies.front()->demande;
    if (retenir) {
        // Stored before the scan below, since `decisionRetenue` reads the same `choix_`.
        for (GenrePermission g : d.genres) choix_.retenir(d.site.origine, g, autorise);
        // What the same page still asks of that site may be settled now.
        for (auto a = demandes_.begin(); a != demandes_.end();) {
            // The stored choice may settle only part of another request: after camera is allowed,
            // one for camera and micro keeps waiting if micro has no choice, but is refused if
            // micro is blocked.
            const auto r = (*a)->demande.page == page && (*a)->demande.site == d.site
                               ? decisionRetenue(choix_, d.site.origine, (*a)->demande.genres)
                               : std::nullopt;
            if (r) {
                auto fini = std::move(*a);
                a = demandes_.erase(a);
                // Answered with their own outcome, which may differ from this one.
                auto f = std::move(fini->fin);
                if (f) f(*r);
            } else {
                ++a;
            }
        }
    }
    finir(std::move(finies), autorise);
}

// Nothing is remembered for the site here: the refusal only ends these requests.
void AttentePermissions::oublier(const void* page) {
    std::vector<std::unique_ptr<Attente>> finies;
    for (auto a = demandes_.begin(); a != demandes_.end();) {
        if ((*a)->demande.page == page) {
            finies.push_back(std::move(*a));
            a = demandes_.erase(a);
        } else {
            ++a;
        }
    }
    if (!finies.empty()) finir(std::move(finies), false);
}

void AttentePermissions::finir(std::vector<std::unique_ptr<Attente>> finies, bool autorise) {
    // Out of the queue before any page hears back: an answer may bring the next request.
    for (auto& a : finies) {
        if (auto f = std::move(a->fin)) f(autorise);
    }
    // One signal for the whole batch, after the last answer.
    if (!finies.empty()) change.emit();
}

}  // namespace sorvenia
