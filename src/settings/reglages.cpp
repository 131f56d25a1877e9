/*
 * Keeps the settings as one JSON object, starting from the defaults and overlaid with the file's
 * values. Typed getters convert leniently at each read, so a value of the wrong type yields a
 * neutral result instead of an exception. Changes stay in memory until enregistrer writes the
 * whole object. Search addresses and home shortcuts are built from the same store.
 */
#include "settings/reglages.hpp"

#include <cmath>
#include <limits>
#include <memory>

#include "account/service.hpp"
#include "settings/fichier_atomique.hpp"
#include "settings/json_sur.hpp"

namespace sorvenia {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Parses without throwing; anything unparsable comes back as a discarded value.
json analyser(const std::string& texte) {
    return json::parse(texte, nullptr, /*allow_exceptions=*/false);
}

// Characters left as they are in a query, less the ones that separate parameters.
bool laisse(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-': case '.': case '_': case '~': case '!': case '$': case '\'': case '(':
        case ')': case '*': case ',': case ';': case ':': case '@': case '/':
            return true;
        default:
            return false;
    }
}

// Works byte by byte on the UTF-8 text, so "c++ é" becomes "c%2B%2B%20%C3%A9". The unsigned loop
// variable matters: with a signed char, bytes above 0x7F would give a negative index into kHex.
std::string encoder(const std::string& texte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string resultat;
    resultat.reserve(texte.size() * 3);
    for (unsigned char c : texte) {
        if (laisse(c)) {
            resultat += static_cast<char>(c);
        } else {
            resultat += '%';
            resultat += kHex[c >> 4];
            resultat += kHex[c & 0x0F];
        }
    }
    return resultat;
}

}  // namespace

// The defaults are in place before the file is read, so each early return leaves a complete set.
// Null entries are skipped to keep the default, while unknown keys are kept and written back on
// the next save.
Reglages::Reglages(fs::path fichier, fs::path pages)
    : fichier_(std::move(fichier)), pages_(std::move(pages)), v_(defauts()) {
    const auto octets = lireTout(fichier_);
    if (!octets) return;
    const json lu = analyser(*octets);
    if (!lu.is_object()) return;
    for (const auto& [cle, valeur] : lu.items()) {
        if (valeur.is_null()) continue;
        v_[cle] = valeur;
    }
}

const json& Reglages::defauts() {
    static const json table = [] {
        json d = json::object();
        d["Moteur"] = "google";
        d["ReprendreSession"] = true;
        d["VeilleSecondes"] = std::int64_t{30};
        d["DechargementMinutes"] = std::int64_t{10};
        d["Traqueurs"] = "strict";
        d["SitesSombres"] = true;
        d["GoogleSorvenia"] = true;
        d["Vpn"] = false;
        d["VpnRelais"] = Service::relaisParDefaut();
        d["Memoire"] = false;
        d["Animations"] = true;
        d["MisesAJour"] = true;
        d["Accent"] = "#e5384a";
        d["ModeStudio"] = true;
        d["Bloqueur"] = true;
        d["PlafondMemoire"] = std::int64_t{0};
        d["PlafondCpu"] = std::int64_t{0};
        d["BarreLaterale"] = false;
        d["Fond"] = "nuit";
        d["FondVersion"] = std::int64_t{0};
        d["Synchro"] = true;
        d["SynchroDate"] = std::int64_t{0};
        return d;
    }();
    return table;
}

const std::vector<MoteurRecherche>& Reglages::moteurs() {
    static const std::vector<MoteurRecherche> table = {
        {"google", "Google", "https://www.google.com/search?q="},
        {"duckduckgo", "DuckDuckGo", "https://duckduckgo.com/?q="},
        {"bing", "Bing", "https://www.bing.com/search?q="},
        {"qwant", "Qwant", "https://www.qwant.com/?q="},
        {"ecosia", "Ecosia", "https://www.ecosia.org/search?q="},
    };
    return table;
}

// Numbers count as true when non-zero. Strings are false whatever they say, even "true".
bool Reglages::b(const std::string& cle) const {
    const auto it = v_.find(cle);
    if (it == v_.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number_integer()) return it->get<std::int64_t>() != 0;  // signed and unsigned
    if (it->is_number_float()) return it->get<double>() != 0.0;
    return false;
}

std::optional<std::string> Reglages::s(const std::string& cle) const {
    const auto it = v_.find(cle);
    if (it == v_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::int64_t Reglages::n(const std::string& cle) const {
    const auto it = v_.find(cle);
    if (it == v_.end()) return 0;
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    // Tested before the general integer case, which also accepts unsigned values:
    // 18446744073709551615 would otherwise turn into -1 instead of the largest signed value.
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_float()) {
        // Truncated toward zero; out-of-range values are clamped rather than undefined.
        const double d = std::trunc(it->get<double>());
        // The literal is 2^63 as a double, one above the largest int64, hence >= and not >:
        // casting that value itself would be undefined.
        if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
        if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    return 0;
}

// A null hides the default for the rest of the run, since s() then gives nothing and n() gives 0.
// As enregistrer leaves it out, the default returns at the next load.
void Reglages::poser(const std::string& cle, json valeur) {
    v_[cle] = std::move(valeur);
}

void Reglages::enregistrer() {
    json objet = json::object();
    for (const auto& [cle, valeur] : v_.items()) {
        if (!valeur.is_null()) objet[cle] = valeur;
    }
    std::string texte;
    try {
        texte = versTexte(objet, 2);
    } catch (...) {
        // Nothing has touched the disk yet, so giving up here leaves the previous file as it was.
        return;
    }
    texte += '\n';
    // The direct write covers cases where the temporary file cannot be created or renamed but the
    // target itself can still be written.
    if (!ecrireAtomique(fichier_, texte)) ecrireDirect(fichier_, texte);
}

std::string Reglages::recherche(const std::string& texte) const {
    // The first engine in the table is the fallback when "Moteur" is missing, not a string or an
    // unknown id.
    std::string url = moteurs().front().url;
    if (const auto id = s("Moteur")) {
        for (const auto& moteur : moteurs()) {
            if (moteur.id == *id) {
                url = moteur.url;
                break;
            }
        }
    }
    return url + encoder(texte);
}

json Reglages::raccourcis() const {
    // The user's list is stored as a string holding JSON text. A stored "[]" is a valid array and
    // is returned empty; only missing or unusable text leads to the shipped list.
    if (const auto texte = s("Raccourcis")) {
        json liste = analyser(*texte);
        if (liste.is_array()) return liste;
    }
    if (!raccourcisLivres_) {
        json liste = json::array();
        if (!pages_.empty()) {
            if (const auto octets = lireTout(pages_ / "raccourcis.json")) {
                if (json lu = analyser(*octets); lu.is_array()) liste = std::move(lu);
            }
        }
        // An empty result is cached too, so a missing or broken shipped file is not read again by
        // this object.
        raccourcisLivres_.emplace(std::move(liste));
    }
    return *raccourcisLivres_;
}

}  // namespace sorvenia
