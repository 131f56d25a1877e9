#pragma once
// A page's requests for the camera, the microphone, the screen, the position, notifications
// and the rest, without any display: who asks (the page's site), what the prompt says, what
// a remembered choice answers, and the requests waiting for the user, page by page. A page
// gets a few waiting requests at most: the rest are refused at once, so that it cannot flood
// its tab. The browser's own pages and pages without a web site are refused without a prompt.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sigc++/sigc++.h>

#include "interfaces/genre_permission.hpp"

namespace sorvenia {

class PermissionsSites;

// The site a page belongs to: its origin, the key of remembered choices
// ("http://127.0.0.1:8080"), and how the prompt names it ("127.0.0.1:8080").
struct SitePermission {
    std::string origine;
    std::string nom;
    bool operator==(const SitePermission&) const = default;
};

// Only http and https pages with a host have one.
std::optional<SitePermission> sitePermission(const std::optional<std::string>& adresse);
// The origin as the prompt names it: host[:port].
std::string nomSite(const std::string& origine);

// "127.0.0.1:8080 veut utiliser ta caméra et ton micro."
std::string textePermission(const std::string& nom, const std::vector<GenrePermission>& genres);
// How the settings page names a kind ("Caméra").
std::string libelleGenre(GenrePermission genre);

// What the remembered choices answer for all of `genres` at once: refused when any of them
// is blocked, allowed when every one is allowed, nothing otherwise (the user is asked).
std::optional<bool> decisionRetenue(const PermissionsSites& choix, const std::string& origine,
                                    const std::vector<GenrePermission>& genres);

class AttentePermissions {
public:
    static constexpr std::size_t kMaxParPage = 3;

    struct Demande {
        const void* page;
        SitePermission site;
        std::vector<GenrePermission> genres;
        std::string texte;
        std::uint64_t numero;  // in the order asked, across pages
    };
    enum class Issue { autorisee, refusee, enAttente };

    explicit AttentePermissions(PermissionsSites& choix);
    ~AttentePermissions();  // what still waits is refused
    AttentePermissions(const AttentePermissions&) = delete;
    AttentePermissions& operator=(const AttentePermissions&) = delete;

    // `page` (the view) asks for `genres` while it shows `adresse`. `fin` is called exactly
    // once: now, from a remembered choice or a refusal, or when the user answers, the page
    // leaves or this object goes.
    Issue demander(const void* page, const std::optional<std::string>& adresse, std::vector<GenrePermission> genres,
                   std::function<void(bool)> fin);
    // The page's oldest waiting request: the one its prompt shows.
    const Demande* premiere(const void* page) const;
    std::size_t enAttente(const void* page) const;
    std::size_t enAttente() const { return demandes_.size(); }
    // Answers the page's oldest request; `retenir` keeps the choice for its site. Requests
    // of the same page that the choice now answers are answered with it.
    void repondre(const void* page, bool autorise, bool retenir);
    // The page left (closed, or another page loaded in its view): its requests are refused.
    void oublier(const void* page);

    // A request came, or was answered.
    sigc::signal<void()> change;

private:
    struct Attente;
    void finir(std::vector<std::unique_ptr<Attente>> finies, bool autorise);

    PermissionsSites& choix_;
    std::vector<std::unique_ptr<Attente>> demandes_;  // in the order asked
    std::uint64_t compteur_ = 0;
};

}  // namespace sorvenia
