#include "history/resolution.hpp"

#include "history/repli_http.hpp"
#include "history/texte.hpp"
#include "history/url.hpp"
#include "settings/reglages.hpp"

namespace sorvenia {
using Texte::minusculesAscii;

std::string resoudre(const std::string& texte, const Reglages& reglages) {
    const std::string s = Texte::rogner(texte);

    if (const auto url = Url::analyser(s)) {
        const std::string schema = minusculesAscii(url->schema);
        // Another scheme does not end the search for a meaning: "localhost:3000" parses with
        // "localhost" as its scheme, and goes on to be completed below.
        if (schema == "http" || schema == "https" || schema == "file") {
            if (url->hote || schema == "file") return s;
        }
    }
    if (s.find(' ') != std::string::npos) return reglages.recherche(s);

    // The added scheme lets the parser isolate the host, so "a.fr:8080/x" is judged on "a.fr".
    const auto candidat = Url::analyser("http://" + s);
    if (!candidat || !candidat->hote) return reglages.recherche(s);
    if (*candidat->hote == "localhost") return "http://" + s;
    if (candidat->hote->find('.') != std::string::npos) return "https://" + s;
    return reglages.recherche(s);
}

std::string resoudreSelonRepli(const std::string& texte, const Reglages& reglages, const RepliHttp& repli) {
    std::string adresse = resoudre(texte, reglages);
    if (adresse != "https://" + Texte::rogner(texte)) return adresse;
    const auto hote = RepliHttp::hote(adresse);
    return hote && repli.seulementHttp(*hote) ? *RepliHttp::enHttp(adresse) : adresse;
}

std::string resoudreSaisie(const std::string& texte, const Reglages& reglages, RepliHttp& repli) {
    std::string adresse = resoudre(texte, reglages);
    // Only what the resolution itself completed with "https://": the text had no scheme.
    if (adresse != "https://" + Texte::rogner(texte)) return adresse;
    const auto hote = RepliHttp::hote(adresse);
    if (hote && repli.seulementHttp(*hote)) return *RepliHttp::enHttp(adresse);
    repli.saisie(adresse);
    return adresse;
}

}  // namespace sorvenia
