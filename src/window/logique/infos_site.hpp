#pragma once
// What the site panel shows for the page of a tab, without any display: the site, how it was
// reached (encrypted with a certificate the engine accepted, encrypted with one the user let
// through, or in the clear), the certificate's names and validity, the choices remembered for
// the site, its zoom, and whether its data can be removed.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/genre_permission.hpp"
#include "interfaces/vue_web.hpp"

namespace sorvenia {

class PermissionsSites;

struct InfosSite {
    std::string titre;      // the host, with its port when not the scheme's own
    std::string connexion;  // "Connexion sécurisée", "Connexion non sécurisée"
    std::string detail;     // one sentence on what that means
    bool sure = false;
    std::vector<std::pair<std::string, std::string>> certificat;  // label, value
    struct Permission {
        GenrePermission genre;
        std::string libelle;
        bool autorise;
    };
    std::string origine;  // the key of remembered choices; empty without a web site
    std::vector<Permission> permissions;
    std::optional<std::string> zoom;  // "125 %", when not 100 %
    std::string hote;                 // whose data "Effacer" removes; empty: not offered
};

// For a web page (http, https) only; none for the browser's own pages, files, and the rest.
// `securite` as the view tells it: nothing to say of the connection while a page loads or for
// the page of a failed load. `maintenant` decides whether the certificate has expired
// (seconds since 1970).
std::optional<InfosSite> composerInfosSite(const std::optional<std::string>& adresse, Securite securite,
                                           const std::optional<CertificatServeur>& certificat, double zoom,
                                           const PermissionsSites* permissions, std::int64_t maintenant);

// The common name of a distinguished name ("CN=exemple.fr,O=Exemple" gives "exemple.fr"),
// with its organisation when it has one; the whole text when it names none.
std::string nomCertificat(const std::string& dn);
// "4 janvier 2027", in UTC.
std::string dateFrancaise(std::int64_t secondes);

}  // namespace sorvenia
