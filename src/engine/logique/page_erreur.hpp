#pragma once
// The page shown in place of a web address that failed to load: what went wrong, in the
// user's words, and the HTML that says it. The address comes from the page that failed and is
// a stranger's text: it only ever reaches the HTML escaped. The page holds no script and may
// load nothing (its own policy says so); the actions that the browser carries out ("Retour",
// "Continuer", "Désactiver le VPN") are links to an address of their own that the view
// intercepts.

#include <optional>
#include <vector>
#include <string>
#include <string_view>

namespace sorvenia {

enum class GenreErreur {
    introuvable,   // the name resolves to nothing
    fichierAbsent, // a file address names no file
    refusee,       // nothing listens on that port
    interrompue,   // the connection was reset or closed early
    expiree,       // no answer in time (the engine's or the tab's own time-out)
    securite,      // no secure connection could be set up (TLS not spoken, handshake failed)
    redirections,  // too many redirections
    bloquee,       // the content blocker refused the page
    horsLigne,     // no network at all
    portInterdit,  // a port the engine never opens for the web (9, 25, ...)
    autre,
};

struct TexteErreur {
    std::string titre;   // the document's title, as the tab and the window show it
    std::string phrase;  // what it means and what to try, one sentence
};

TexteErreur texteErreur(GenreErreur genre);

// What the engine found wrong with a certificate; several may hold at once.
struct ProblemesCertificat {
    bool autoriteInconnue = false;
    bool mauvaisNom = false;
    bool pasEncoreValide = false;
    bool expire = false;
    bool revoque = false;
    bool algorithmeFaible = false;
    bool autre = false;  // a flag none of the above names, or none at all
};

// One sentence per problem, in a fixed order; never empty.
std::vector<std::string> raisonsCertificat(const ProblemesCertificat& problemes);

// Text for HTML content and double-quoted attributes.
std::string echapperHtml(std::string_view texte);

// The address the page's actions lead to: "sorvenia-erreur:ACTION/JETON".
inline constexpr std::string_view kSchemaAction = "sorvenia-erreur";
enum class ActionErreur { retour, continuer, desactiverVpn };
std::string lienAction(ActionErreur action, const std::string& jeton);
// The action `cible` asks for when it carries exactly `jeton` (not empty); none otherwise.
std::optional<ActionErreur> lireAction(std::string_view cible, std::string_view jeton);
// Whether `cible` is one of those addresses at all (any token): never to be followed.
bool estLienAction(std::string_view cible);

// The whole page for a failed load of `adresse` ("Réessayer" leads back to it).
std::string pageErreur(GenreErreur genre, const std::string& adresse);

// The page shown in place of one whose web process ended under it (it crashed, or ran out of
// memory): "Cette page a planté", and "Recharger", a plain link back to `adresse`.
std::string pagePlantee(const std::string& adresse);

// The page for a load that failed on the VPN's relay while the VPN is on: "Réessayer" leads
// back to `adresse`, "Désactiver le VPN" carries `jeton`.
std::string pageVpn(const std::string& adresse, const std::string& jeton);

// The page for a certificate the engine refused. `jeton` goes into its action links;
// `continuer` false leaves out the way through (the service's own domain).
std::string pageCertificat(const std::string& adresse, const std::string& hote, const ProblemesCertificat& problemes,
                           const std::string& jeton, bool continuer);

}  // namespace sorvenia

namespace sorvenia {

// The ports web pages never reach (they belong to mail, file transfer, ...), as browsers
// share them; the engine refuses them without a word.
bool portInterdit(unsigned port);

// `hote` is `domaine` or under it (the service's own domain, whose certificate is never let
// through). An empty domain protects nothing.
bool sousDomaine(std::string_view hote, std::string_view domaine);

}  // namespace sorvenia
