/*
 * Composes the site panel's texts from a page's address, security state, certificate, zoom and
 * remembered permissions. `composerInfosSite` gives nothing when the address yields no site;
 * otherwise it fills each section only when there is something to say. The certificate lines rest
 * on `nomCertificat`, which reads names through `attribut`, and on `dateFrancaise`.
 */
#include "window/logique/infos_site.hpp"

#include <cmath>

#include <glib.h>

#include "history/url.hpp"
#include "settings/permissions_sites.hpp"
#include "window/logique/paliers_zoom.hpp"
#include "window/logique/permissions.hpp"

namespace sorvenia {

namespace {

// The value of `cle` in a distinguished name, its escapes undone; none when absent.
std::optional<std::string> attribut(const std::string& dn, const std::string& cle) {
    std::size_t i = 0;
    while (i < dn.size()) {
        while (i < dn.size() && (dn[i] == ' ' || dn[i] == ',' || dn[i] == '+')) ++i;
        const std::size_t egal = dn.find('=', i);
        if (egal == std::string::npos) return std::nullopt;
        std::string nom = dn.substr(i, egal - i);
        std::string valeur;
        std::size_t j = egal + 1;
        while (j < dn.size() && dn[j] == ' ') ++j;
        for (; j < dn.size() && dn[j] != ',' && dn[j] != '+'; ++j) {
            // The character after a backslash is taken as it is and can't end the value:
            // "O=Exemple\, SA,CN=x" gives "Exemple, SA" for "O".
            if (dn[j] == '\\' && j + 1 < dn.size()) ++j;
            valeur += dn[j];
        }
        while (!nom.empty() && nom.back() == ' ') nom.pop_back();
        // Names match whatever their case, and the first match wins.
        if (g_ascii_strcasecmp(nom.c_str(), cle.c_str()) == 0) return valeur;
        i = j;
    }
    return std::nullopt;
}

}  // namespace

std::string nomCertificat(const std::string& dn) {
    const auto cn = attribut(dn, "CN");
    const auto o = attribut(dn, "O");
    if (cn && o && *o != *cn) return *cn + " (" + *o + ")";
    if (cn) return *cn;
    if (o) return *o;
    return dn;
}

std::string dateFrancaise(std::int64_t secondes) {
    static const char* const mois[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                       "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    GDateTime* d = g_date_time_new_from_unix_utc(secondes);
    // GLib gives null for a time outside the years it can represent.
    if (!d) return "?";
    // GLib counts months from 1 and the table from 0: for 0 seconds, month 1 reads `mois[0]` and
    // the text is "1 janvier 1970".
    const std::string texte = std::to_string(g_date_time_get_day_of_month(d)) + " " +
                              mois[g_date_time_get_month(d) - 1] + " " + std::to_string(g_date_time_get_year(d));
    g_date_time_unref(d);
    return texte;
}

std::optional<InfosSite> composerInfosSite(const std::optional<std::string>& adresse, Securite securite,
                                           const std::optional<CertificatServeur>& certificat, double zoom,
                                           const PermissionsSites* permissions, std::int64_t maintenant) {
    const auto site = sitePermission(adresse);
    if (!site) return std::nullopt;
    InfosSite infos;
    infos.titre = site->nom;
    infos.origine = site->origine;
    if (const auto url = Url::analyser(*adresse); url && url->hote) infos.hote = *url->hote;
    const bool chiffre = site->origine.starts_with("https://");
    // Both conditions count: a page without https gets the unencrypted text even if the view
    // reports `sure`.
    infos.sure = chiffre && securite == Securite::sure;
    if (securite == Securite::aucune) {
        // Loading, or our page for a failed load: nothing reached the site to speak of.
    } else if (infos.sure) {
        infos.connexion = "Connexion sécurisée";
        infos.detail = "Ce que tu envoies à ce site ne peut pas être lu en chemin.";
    } else if (chiffre) {
        infos.connexion = "Connexion non sécurisée";
        infos.detail = "Tu as choisi de continuer malgré un certificat refusé : ce site n'est peut-être pas "
                       "celui qu'il prétend être.";
    } else {
        infos.connexion = "Connexion non sécurisée";
        infos.detail = "Ce site n'utilise pas de connexion chiffrée : ce que tu lui envoies peut être lu en "
                       "chemin.";
    }
    // A certificate that comes with `aucune` is held back, like the connection texts.
    if (chiffre && certificat && securite != Securite::aucune) {
        infos.certificat.emplace_back("Délivré à", nomCertificat(certificat->titulaire));
        infos.certificat.emplace_back("Par", nomCertificat(certificat->emetteur));
        std::string validite = "du " + dateFrancaise(certificat->debut) + " au " + dateFrancaise(certificat->fin);
        // The end is compared strictly, so a certificate whose last second is `maintenant` isn't
        // marked expired yet.
        if (certificat->fin < maintenant) validite += " (expiré)";
        else if (certificat->debut > maintenant) validite += " (pas encore valide)";
        infos.certificat.emplace_back("Valide", validite);
    }
    if (permissions) {
        for (const auto& e : permissions->liste()) {
            if (e.origine == site->origine) infos.permissions.push_back({e.genre, libelleGenre(e.genre), e.autorise});
        }
    }
    // Judged on the rounded percentage: 1.004 rounds to 100 and leaves the zoom out, 1.25 rounds
    // to 125 and is shown.
    if (std::lround(zoom * 100) != 100) infos.zoom = textePourcent(zoom);
    return infos;
}

}  // namespace sorvenia
