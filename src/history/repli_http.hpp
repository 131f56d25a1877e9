#pragma once
// HTTPS first for what the user types without a scheme, and plain HTTP when the site turns out
// not to speak it. Only an address the browser itself made from such text may fall back: an
// explicit "https://", a link, a redirection or a bookmark never does, or anyone able to stop
// the secure connection would turn it into a plain one. Which hosts answered only over HTTP is
// kept for the run, in memory: one per profile, shared by its engine and its windows.

#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <string>

#include "engine/logique/page_erreur.hpp"

namespace sorvenia {

class RepliHttp {
public:
    // Whether a main-frame load that failed with `genre`, before any response, goes on over
    // HTTP: only for an address made from text typed without a scheme, and only when the
    // failure says the server does not speak HTTPS there (refused, not TLS, handshake failed).
    // A certificate problem never does: it has a page of its own.
    static bool replier(bool saisieSansSchema, GenreErreur genre, bool reponseRecue);

    // "http://..." for an "https://..." address (the port, path and query kept); none otherwise.
    static std::optional<std::string> enHttp(const std::string& adresse);
    // The host of an http(s) address, in lower case, without the port; none otherwise.
    static std::optional<std::string> hote(const std::string& adresse);

    // `adresse` was just made from text typed without a scheme and is about to be loaded.
    void saisie(const std::string& adresse);
    // The browser loads `adresse`: whether it is such an address (asked once: the mark goes).
    bool prendre(const std::string& adresse);

    void retenirHttp(const std::string& hote);
    bool seulementHttp(const std::string& hote) const;

    static constexpr std::size_t kSaisies = 16;  // the typed addresses waiting to be loaded

private:
    std::deque<std::string> saisies_;
    std::set<std::string> http_;
};

}  // namespace sorvenia
