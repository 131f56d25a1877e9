/*
 * Decides whether a new view joins an existing web process, and which one.
 * `PartageProcessus::partager` answers the first question from its mode, and from the memory
 * figures when the mode leaves it open. `choisirApparentee` answers the second by comparing sites
 * and view counts.
 */
#include "window/logique/partage_processus.hpp"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "engine/logique/internes.hpp"
#include "history/url.hpp"

namespace sorvenia {

namespace {
// The history's site, and the scheme: an http page, which anyone on the way may rewrite,
// does not join an https page of the same host.
std::string siteEtSchema(const std::string& adresse) {
    // Only the scheme is lowered here, so "HTTPS:" and "https:" compare equal.
    const std::string site = Url::site(adresse);
    const auto deuxPoints = adresse.find(':');
    if (site.empty() || deuxPoints == std::string::npos) return {};
    std::string schema = adresse.substr(0, deuxPoints);
    for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return schema + "://" + site;
}
}  // namespace

bool memoireCourte(const std::optional<FiguresMemoire>& figures, std::optional<Horloge::Instant> alerte,
                   Horloge::Instant maintenant, const ReglesPartage& regles) {
    // A warning dated after `maintenant` is ignored, and one exactly `apresAlerte` old no longer
    // counts.
    if (alerte && *alerte <= maintenant && maintenant - *alerte < regles.apresAlerte) return true;
    if (!figures || figures->totale == 0) return false;
    if (figures->disponible < regles.minimum) return true;
    // With the default rules and 16 GiB in total, less than 2.4 GiB available is short; under 10
    // GiB in total, the fixed minimum above is the stricter test.
    return static_cast<double>(figures->disponible) < regles.partMinimale * static_cast<double>(figures->totale);
}

std::optional<std::size_t> choisirApparentee(const std::string& adresse, const std::vector<OngletCandidat>& candidats,
                                             int plafond) {
    if (adresse.empty() || estInterne(adresse)) return std::nullopt;
    const std::string site = siteEtSchema(adresse);
    if (site.empty()) return std::nullopt;
    std::optional<std::size_t> choix;
    for (std::size_t i = 0; i < candidats.size(); ++i) {
        const auto& c = candidats[i];
        // The new view is counted: with a `plafond` of 4, a process holding 3 views still
        // qualifies and one holding 4 does not.
        if (!c.processus.accueillant || c.processus.vues + 1 > plafond) continue;
        if (c.adresse.empty() || estInterne(c.adresse) || siteEtSchema(c.adresse) != site) continue;
        // The strict comparison keeps the earlier of two equals: view counts 2, 3, 3 give index 1.
        if (!choix || c.processus.vues > candidats[*choix].processus.vues) choix = i;
    }
    return choix;
}

ModePartage modePartageEnvironnement() {
    static const ModePartage mode = [] {
        const char* v = std::getenv("SORVENIA_PARTAGE_PROCESSUS");
        const std::string_view valeur = v ? v : "";
        if (valeur == "1") return ModePartage::toujours;
        if (valeur == "0") return ModePartage::jamais;
        return ModePartage::selonMemoire;
    }();
    return mode;
}

bool PartageProcessus::partager() const {
    switch (mode_) {
        case ModePartage::toujours: return true;
        case ModePartage::jamais: return false;
        case ModePartage::selonMemoire: break;
    }
    return memoireCourte(memoire_.figures(), memoire_.derniereAlerte(), horloge_.maintenant(), regles_);
}

}  // namespace sorvenia
