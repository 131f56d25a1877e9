/*
 * Builds the self-contained French pages shown when a load fails, and reads back the action links
 * they carry. Every builder starts from the same head and style, adds fixed sentences and the
 * escaped address, then closes the document. Retry and reload links point at the address itself,
 * while the other actions are written by lienAction with a token that lireAction later compares
 * exactly; both take their words from nomAction, so they stay in step. Two checks at the end, on
 * ports and on domains, are independent of the pages. Nothing here keeps state between calls.
 */
#include "engine/logique/page_erreur.hpp"

namespace sorvenia {

// There is no default case, so a compiler that checks switches can point out an enumerator added
// without its text. `autre` leaves the switch for the general sentence at the end, which also
// covers a value outside the enumeration.
TexteErreur texteErreur(GenreErreur genre) {
    switch (genre) {
    case GenreErreur::introuvable:
        return {"Site introuvable", "Aucun serveur ne répond à ce nom : vérifie l'adresse, puis réessaie."};
    case GenreErreur::fichierAbsent:
        return {"Fichier introuvable", "Aucun fichier ne se trouve à cet endroit : il a peut-être été déplacé ou supprimé."};
    case GenreErreur::refusee:
        return {"Connexion refusée",
                "Le serveur a refusé la connexion : le site est peut-être arrêté, réessaie dans un moment."};
    case GenreErreur::interrompue:
        return {"Connexion interrompue", "La connexion a été coupée avant la fin du chargement : réessaie."};
    case GenreErreur::expiree:
        return {"La connexion a expiré",
                "Le serveur n'a pas répondu à temps : il est peut-être surchargé, réessaie dans un moment."};
    case GenreErreur::securite:
        return {"Connexion non sécurisée",
                "Aucune connexion sécurisée n'a pu être établie avec ce site : il ne parle peut-être pas HTTPS, "
                "ou sa configuration est défaillante."};
    case GenreErreur::redirections:
        return {"Trop de redirections",
                "Ce site renvoie sans fin d'une adresse à une autre : réessaie plus tard, ou efface ses cookies."};
    case GenreErreur::bloquee:
        return {"Page bloquée", "Le bloqueur de publicités a arrêté cette page, dont l'adresse est sur sa liste."};
    case GenreErreur::horsLigne:
        return {"Pas de connexion", "Ton ordinateur n'est relié à aucun réseau : vérifie ta connexion, puis réessaie."};
    case GenreErreur::portInterdit:
        return {"Port non autorisé",
                "Cette adresse vise un port réservé à d'autres services que le web : le navigateur ne l'ouvre pas."};
    case GenreErreur::autre: break;
    }
    return {"Impossible d'ouvrir la page", "Le chargement de cette page a échoué : réessaie dans un moment."};
}

// The flags are tested independently, so the order of the tests is the order of the sentences: a
// certificate with both `expire` and `mauvaisNom` gives the wrong name first, then the expiry.
std::vector<std::string> raisonsCertificat(const ProblemesCertificat& p) {
    std::vector<std::string> raisons;
    if (p.autoriteInconnue) raisons.emplace_back("Son certificat n'est signé par aucune autorité reconnue.");
    if (p.mauvaisNom) raisons.emplace_back("Son certificat est établi pour un autre nom que celui du site.");
    if (p.pasEncoreValide) raisons.emplace_back("Son certificat n'est pas encore valide.");
    if (p.expire) raisons.emplace_back("Son certificat a expiré.");
    if (p.revoque) raisons.emplace_back("Son certificat a été révoqué par son autorité.");
    if (p.algorithmeFaible) raisons.emplace_back("Son certificat repose sur un algorithme qui n'est plus sûr.");
    // Also the fallback when no flag is set, which is what keeps the result from being empty. With
    // `expire` and `autre` together, this sentence follows the one on expiry.
    if (p.autre || raisons.empty()) raisons.emplace_back("Son certificat n'a pas pu être vérifié.");
    return raisons;
}

// Takes raw text, in a single pass: the ampersand of a replacement is not escaped again, but text
// that was already escaped would be. "a<b" becomes "a&lt;b". The bytes of a multi-byte UTF-8
// character match no case and pass through unchanged.
std::string echapperHtml(std::string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (char c : texte) {
        switch (c) {
        case '&': sortie += "&amp;"; break;
        case '<': sortie += "&lt;"; break;
        case '>': sortie += "&gt;"; break;
        case '"': sortie += "&quot;"; break;
        case '\'': sortie += "&#39;"; break;
        // HTML has no valid way to write a NUL, not even as a character reference, so it is
        // dropped.
        case '\0': break;
        default: sortie += c;
        }
    }
    return sortie;
}

namespace {

// Used both to write and to recognise links, so a word changed here changes on both sides at once.
// The words must stay distinct, or lireAction would return the first action that matches.
std::string_view nomAction(ActionErreur action) {
    switch (action) {
    case ActionErreur::retour: return "retour";
    case ActionErreur::continuer: return "continuer";
    case ActionErreur::desactiverVpn: break;
    }
    return "vpn";
}

bool commencePar(std::string_view texte, std::string_view debut) {
    return texte.size() >= debut.size() && texte.substr(0, debut.size()) == debut;
}

// Only what a failed load can be retried at: anything else gets no link.
bool rechargeable(std::string_view adresse) {
    return commencePar(adresse, "http://") || commencePar(adresse, "https://") || commencePar(adresse, "file:");
}

// Nothing may load or run: no script, no image, no font, no frame; only the inline style.
constexpr const char* kEntete = R"(<!DOCTYPE html>
<html lang="fr"><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'">
<meta name="color-scheme" content="dark">
<meta name="viewport" content="width=device-width">
<title>)";

// Starts by closing the title that kEntete leaves open and ends inside the main element, so a page
// built on it has to finish by closing main, body and html itself.
constexpr const char* kStyle = R"(</title>
<style>
html{background:#09080a;color:#f4ecec;font:15px/1.5 system-ui,sans-serif;height:100%}
body{margin:0;min-height:100%;display:flex;align-items:center;justify-content:center}
main{max-width:560px;padding:40px 32px}
h1{font-size:26px;font-weight:600;margin:0 0 12px}
p{margin:0 0 12px;color:#a8939a}
.adresse{color:#7d6a6e;font-size:13px;word-break:break-all;margin-bottom:28px}
ul{margin:0 0 24px;padding-left:20px;color:#a8939a}
a.bouton{display:inline-block;padding:8px 18px;border-radius:10px;background:#291f22;color:#f4ecec;
text-decoration:none;border:1px solid #3a2e32;margin-right:8px}
a.bouton:hover{background:#3a2e32}
details{margin-top:28px;color:#a8939a}
summary{cursor:pointer;color:#f4ecec}
details a{color:#e8836a}
</style></head><body><main>
)";

// `titre` is expected raw, as it is escaped here. This covers the document's title alone: the
// visible heading is added by the caller.
std::string debut(const std::string& titre) { return kEntete + echapperHtml(titre) + kStyle; }

}  // namespace

// For `retour` and the token "ab12" this gives "sorvenia-erreur:retour/ab12". The token is copied
// as it is, so the result still has to be escaped before it goes into an attribute.
std::string lienAction(ActionErreur action, const std::string& jeton) {
    return std::string(kSchemaAction) + ":" + std::string(nomAction(action)) + "/" + jeton;
}

// Looser than lireAction on purpose of its use: the action and the token are not looked at and the
// scheme's case is ignored, so "SORVENIA-ERREUR:x" is recognised here although lireAction gives
// nothing for it. "sorvenia-erreurs:x" is not, for want of a colon right after the scheme.
bool estLienAction(std::string_view cible) {
    if (cible.size() <= kSchemaAction.size() || cible[kSchemaAction.size()] != ':') return false;
    for (std::size_t i = 0; i < kSchemaAction.size(); ++i) {
        const char c = cible[i];
        // Just the candidate's letters are lowered, so kSchemaAction must itself stay in lower
        // case for anything to match.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kSchemaAction[i]) return false;
    }
    return true;
}

std::optional<ActionErreur> lireAction(std::string_view cible, std::string_view jeton) {
    // An empty token is turned down first, otherwise "sorvenia-erreur:retour/" would count as a
    // match. The length is tested before the colon is read, which keeps that index within the
    // text.
    if (jeton.empty() || !commencePar(cible, kSchemaAction) || cible.size() <= kSchemaAction.size() ||
        cible[kSchemaAction.size()] != ':') {
        return std::nullopt;
    }
    const std::string_view reste = cible.substr(kSchemaAction.size() + 1);
    for (const ActionErreur a : {ActionErreur::retour, ActionErreur::continuer, ActionErreur::desactiverVpn}) {
        const std::string_view nom = nomAction(a);
        // The length has to be exact, so anything added after the token makes the link fail. For
        // "retour/ab12" it is 6 + 1 + 4 = 11. Testing it first also makes the read of the slash
        // valid.
        if (reste.size() == nom.size() + 1 + jeton.size() && commencePar(reste, nom) && reste[nom.size()] == '/' &&
            reste.substr(nom.size() + 1) == jeton) {
            return a;
        }
    }
    return std::nullopt;
}

namespace {

// A title, one sentence, the address and a link back to it (`id`, `libelle`).
std::string pageSimple(const TexteErreur& t, const std::string& adresse, const char* id, const char* libelle) {
    std::string html = debut(t.titre);
    html += "<h1>" + echapperHtml(t.titre) + "</h1>\n<p>" + echapperHtml(t.phrase) + "</p>\n";
    html += "<p class=\"adresse\">" + echapperHtml(adresse) + "</p>\n";
    // An address that cannot be retried is still shown as text above; the page then simply has no
    // button. `id` and `libelle` are inserted unescaped, so they must be fixed text from the code.
    if (rechargeable(adresse)) {
        html += std::string("<a class=\"bouton\" id=\"") + id + "\" href=\"" + echapperHtml(adresse) + "\">" + libelle +
                "</a>\n";
    }
    html += "</main></body></html>\n";
    return html;
}

}  // namespace

std::string pageErreur(GenreErreur genre, const std::string& adresse) {
    return pageSimple(texteErreur(genre), adresse, "reessayer", "Réessayer");
}

std::string pagePlantee(const std::string& adresse) {
    return pageSimple({"Cette page a planté",
                       "Le processus qui l'affichait s'est arrêté d'un coup : recharge-la pour la retrouver."},
                      adresse, "recharger", "Recharger");
}

std::string pageVpn(const std::string& adresse, const std::string& jeton) {
    const std::string titre = "Le VPN SORVENIA ne répond pas";
    std::string html = debut(titre);
    // The title goes into the heading unescaped because it is a constant without special
    // characters; one taken from outside would need echapperHtml here too.
    html += "<h1>" + titre +
            "</h1>\n<p>Le VPN est allumé, mais son serveur ne répond pas : pour ne pas montrer ton adresse aux "
            "sites, le navigateur n'ouvre rien sans lui. Réessaie dans un moment, ou désactive le VPN pour naviguer "
            "avec ta propre connexion.</p>\n";
    html += "<p class=\"adresse\">" + echapperHtml(adresse) + "</p>\n";
    if (rechargeable(adresse)) {
        html += "<a class=\"bouton\" id=\"reessayer\" href=\"" + echapperHtml(adresse) + "\">Réessayer</a>\n";
    }
    // Outside the test above, so the VPN can be turned off even when the address gets no retry
    // link. Reading the attribute undoes the HTML escaping, which gives back the link as
    // lienAction wrote it.
    html += "<a class=\"bouton\" id=\"desactiver\" href=\"" +
            echapperHtml(lienAction(ActionErreur::desactiverVpn, jeton)) + "\">Désactiver le VPN</a>\n";
    html += "</main></body></html>\n";
    return html;
}

std::string pageCertificat(const std::string& adresse, const std::string& hote, const ProblemesCertificat& problemes,
                           const std::string& jeton, bool continuer) {
    const std::string titre = "Certificat non valide";
    std::string html = debut(titre);
    html += "<h1>" + titre + "</h1>\n<p>Le site <strong>" + echapperHtml(hote) +
            "</strong> présente un certificat que le navigateur ne peut pas accepter : quelqu'un essaie peut-être de "
            "se faire passer pour lui. Ne saisis ici ni mot de passe ni carte bancaire.</p>\n<ul>\n";
    // raisonsCertificat gives at least one sentence, so the list is never left without an item.
    for (const std::string& raison : raisonsCertificat(problemes)) html += "<li>" + echapperHtml(raison) + "</li>\n";
    html += "</ul>\n<p class=\"adresse\">" + echapperHtml(adresse) + "</p>\n";
    html += "<a class=\"bouton\" id=\"retour\" href=\"" + echapperHtml(lienAction(ActionErreur::retour, jeton)) +
            "\">Retour</a>\n";
    // The way through sits in a details element, closed until the user opens it. The element does
    // this without a script, which the page's policy would refuse.
    if (continuer) {
        html += "<details><summary>Avancé</summary><p>Continuer expose ce que tu envoies et reçois sur ce site à "
                "qui a présenté ce certificat. Le choix vaut jusqu'à la fermeture du navigateur.</p>"
                "<a id=\"continuer\" href=\"" +
                echapperHtml(lienAction(ActionErreur::continuer, jeton)) + "\">Continuer vers " + echapperHtml(hote) +
                " (non sécurisé)</a></details>\n";
    }
    html += "</main></body></html>\n";
    return html;
}

}  // namespace sorvenia

namespace sorvenia {

// A plain search through the table: its ascending order is for the reader, and the search does not
// depend on it. 80, 443 and 8080 are absent and give false, as does a number beyond the valid port
// range.
bool portInterdit(unsigned port) {
    static constexpr unsigned ports[] = {
        0,    1,    7,    9,    11,   13,   15,   17,   19,   20,   21,   22,   23,   25,   37,   42,   43,  53,
        69,   77,   79,   87,   95,   101,  102,  103,  104,  109,  110,  111,  113,  115,  117,  119,  123, 135,
        137,  139,  143,  161,  179,  389,  427,  465,  512,  513,  514,  515,  526,  530,  531,  532,  540, 548,
        554,  556,  563,  587,  601,  636,  989,  990,  993,  995,  1719, 1720, 1723, 2049, 3659, 4045, 4190,
        5060, 5061, 6000, 6566, 6665, 6666, 6667, 6668, 6669, 6679, 6697, 10080};
    for (unsigned p : ports) {
        if (p == port) return true;
    }
    return false;
}

}  // namespace sorvenia

namespace sorvenia {

bool sousDomaine(std::string_view hote, std::string_view domaine) {
    auto minuscule = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    while (!hote.empty() && hote.back() == '.') hote.remove_suffix(1);
    while (!domaine.empty() && domaine.back() == '.') domaine.remove_suffix(1);
    // Tested after the final dots are gone, so a domain of "." counts as empty. The size test also
    // keeps the unsigned subtraction below from wrapping round.
    if (domaine.empty() || hote.size() < domaine.size()) return false;
    const std::size_t debut = hote.size() - domaine.size();
    for (std::size_t i = 0; i < domaine.size(); ++i) {
        if (minuscule(hote[debut + i]) != minuscule(domaine[i])) return false;
    }
    // A matching end is not enough: "monexemple.fr" ends with "exemple.fr", but the character
    // before it is "n", so it is another domain.
    return debut == 0 || hote[debut - 1] == '.';
}

}  // namespace sorvenia
