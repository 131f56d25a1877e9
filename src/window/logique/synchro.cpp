#include "window/logique/synchro.hpp"

#include <cmath>
#include <ctime>
#include <limits>

#include "settings/json_sur.hpp"
#include "settings/reglages.hpp"
#include "window/logique/changement.hpp"
#include "window/logique/favoris.hpp"

namespace sorvenia {

using nlohmann::json;

json profilSynchro(const Reglages& reglages) {
    return {{"Raccourcis", reglages.raccourcis()},
            {"Accent", reglages.s("Accent").value_or("#e5384a")},
            {"Moteur", reglages.s("Moteur").value_or("google")}};
}

std::string empreinteProfil(const Reglages& reglages) {
    // Objects keep their keys sorted: the same profile always gives the same text.
    return versTexte(profilSynchro(reglages));
}

json corpsEnvoi(const Reglages& reglages) {
    return {{"donnees", profilSynchro(reglages)}, {"date", reglages.n("SynchroDate")}};
}

std::int64_t dateProfil(const json& reponse) {
    if (!reponse.is_object()) return 0;
    const auto d = reponse.find("date");
    if (d == reponse.end()) return 0;
    if (d->is_number_integer() && !d->is_number_unsigned()) return d->get<std::int64_t>();
    if (d->is_number_unsigned()) {
        const auto u = d->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(u) : 0;
    }
    if (d->is_number_float()) {
        // Both bounds are powers of two, exact as doubles.
        const double x = std::trunc(d->get<double>());
        if (x >= -9223372036854775808.0 && x < 9223372036854775808.0) return static_cast<std::int64_t>(x);
    }
    return 0;
}

namespace {

// A date further ahead comes from a wrong clock, and would win every pull until that day.
constexpr std::int64_t kAvanceAdmise = std::int64_t{24} * 3600 * 1000;

bool estMoteur(const std::string& id) {
    for (const auto& m : Reglages::moteurs()) {
        if (m.id == id) return true;
    }
    return false;
}

}  // namespace

Reconciliation reconcilier(Reglages& reglages, const json& reponse, Horloge::Instant maintenant) {
    const std::int64_t distante = dateProfil(reponse), locale = reglages.n("SynchroDate");
    if (distante > millisecondes(maintenant) + kAvanceAdmise && distante != locale) {
        return {Reconciliation::Issue::localPlusRecent};
    }
    if (distante < locale) return {Reconciliation::Issue::localPlusRecent};
    if (distante == locale) return {Reconciliation::Issue::egal};
    Reconciliation r{Reconciliation::Issue::distantPlusRecent};
    const auto donnees = reponse.find("donnees");
    if (donnees == reponse.end() || !donnees->is_object()) return r;

    // Read in place: the service's values are never copied before they pass the checks.
    if (const auto l = donnees->find("Raccourcis"); l != donnees->end() && listeAcceptable(*l)) {
        try {
            reglages.poser("Raccourcis", l->dump());  // throws on text that is not UTF-8
        } catch (const json::exception&) {
        }
    }
    if (const auto m = donnees->find("Moteur"); m != donnees->end() && m->is_string()) {
        const auto& id = m->get_ref<const std::string&>();
        if (estMoteur(id)) reglages.poser("Moteur", id);
    }
    if (const auto a = donnees->find("Accent"); a != donnees->end()) {
        // The accent is drawn: only the colours a page may set.
        if (auto accent = accentAccepte(*a); accent && reglages.s("Accent") != accent) {
            reglages.poser("Accent", std::move(*accent));
            r.accent = true;
        }
    }
    reglages.poser("SynchroDate", distante);
    r.applique = true;
    return r;
}

std::string ligneSynchronise(Horloge::Instant instant) {
    const std::time_t t = std::chrono::system_clock::to_time_t(instant);
    std::tm local{};
    localtime_r(&t, &local);
    char heure[8];
    std::strftime(heure, sizeof heure, "%H:%M", &local);
    return std::string("Synchronisé à ") + heure + ".";
}

std::int64_t millisecondes(Horloge::Instant instant) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(instant.time_since_epoch()).count();
}

}  // namespace sorvenia
