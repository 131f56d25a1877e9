/*
 * Converts the download list to JSON text and back, as one object per entry under
 * "telechargements". Both directions skip a bad entry instead of failing as a whole, share the id,
 * text and path checks, and stop at the same entry count. Two tables name the enum values and
 * serve both ways, so a new state or reason needs a row. The load and save functions only put
 * bounded reading and atomic writing around the text functions.
 */
#include "settings/fichier_telechargements.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "settings/fichier_atomique.hpp"

namespace sorvenia {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// These names are the saved format: renaming one makes entries saved under the old name unknown,
// and they are skipped on reading. The first row is also what vers falls back on.
constexpr std::pair<EtatTelechargement, const char*> kEtats[] = {
    {EtatTelechargement::enCours, "en-cours"},
    {EtatTelechargement::fini, "fini"},
    {EtatTelechargement::echoue, "echoue"},
    {EtatTelechargement::annule, "annule"},
};
constexpr std::pair<RaisonEchec, const char*> kRaisons[] = {
    {RaisonEchec::aucune, ""},          {RaisonEchec::reseau, "reseau"},
    {RaisonEchec::fichier, "fichier"},  {RaisonEchec::interrompu, "interrompu"},
    {RaisonEchec::autre, "autre"},
};

template <class E, std::size_t N>
std::optional<E> depuis(const std::pair<E, const char*> (&table)[N], const std::string& nom) {
    for (const auto& [valeur, texte] : table) {
        if (nom == texte) return valeur;
    }
    return std::nullopt;
}
template <class E, std::size_t N>
const char* vers(const std::pair<E, const char*> (&table)[N], E valeur) {
    for (const auto& [v, texte] : table) {
        if (v == valeur) return texte;
    }
    return table[0].second;
}

// Text that is valid UTF-8 (the dump must not throw), bounded, without NUL.
bool texteSain(const std::string& t) {
    // The limit counts bytes: 4096 pass, 4097 do not. A NUL may stand in a JSON string but would
    // end a path early in a system call.
    if (t.size() > kMaxTexteTelechargement || t.find('\0') != std::string::npos) return false;
    // The serialiser is the UTF-8 check: by default it throws on an invalid sequence. Its output
    // is dropped.
    try {
        (void)json(t).dump();
    } catch (const json::exception&) {
        return false;
    }
    return true;
}

bool cheminSain(const std::string& t, bool vide) {
    if (t.empty()) return vide;
    return texteSain(t) && fs::path(t).is_absolute();
}

std::optional<std::string> chaine(const json& o, const char* cle) {
    const auto it = o.find(cle);
    // The type is tested before get, which throws on a mismatch; a missing member and one of the
    // wrong type look alike to the caller.
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<std::uint64_t> entier(const json& o, const char* cle) {
    const auto it = o.find(cle);
    // The parser stores a non-negative integer as unsigned, so 12 passes while -1, 1.5 and "12"
    // count as missing.
    if (it == o.end() || !it->is_number_unsigned()) return std::nullopt;
    return it->get<std::uint64_t>();
}

std::optional<EntreeTelechargement> entree(const json& o) {
    if (!o.is_object()) return std::nullopt;
    EntreeTelechargement e;
    const auto id = entier(o, "id");
    const auto adresse = chaine(o, "adresse");
    const auto chemin = chaine(o, "chemin");
    const auto partiel = chaine(o, "partiel");
    const auto etat = chaine(o, "etat");
    const auto raison = chaine(o, "raison");
    const auto recus = entier(o, "recus");
    const auto total = entier(o, "total");
    const auto debut = o.find("debut");
    // Id, address, path and state are required. Below, a missing partial name or reason keeps its
    // default, but an unsound one drops the entry.
    if (!id || *id == 0 || !adresse || !texteSain(*adresse) || !chemin || !cheminSain(*chemin, false)) return std::nullopt;
    if (!etat || !depuis(kEtats, *etat)) return std::nullopt;
    e.id = *id;
    e.adresse = *adresse;
    e.chemin = *chemin;
    e.etat = *depuis(kEtats, *etat);
    if (partiel) {
        if (!cheminSain(*partiel, true)) return std::nullopt;
        e.partiel = *partiel;
    }
    if (raison) {
        const auto r = depuis(kRaisons, *raison);
        if (!r) return std::nullopt;
        e.raison = *r;
    }
    e.recus = recus.value_or(0);
    e.total = total.value_or(0);
    if (debut != o.end() && debut->is_number_integer()) e.debut = debut->get<std::int64_t>();
    return e;
}

}  // namespace

std::vector<EntreeTelechargement> lireTelechargements(std::string_view texte) {
    std::vector<EntreeTelechargement> entrees;
    if (texte.size() > kMaxOctetsTelechargements) return entrees;
    const json lu = json::parse(texte, nullptr, /*allow_exceptions=*/false);
    if (!lu.is_object()) return entrees;
    const auto liste = lu.find("telechargements");
    if (liste == lu.end() || !liste->is_array()) return entrees;
    std::set<std::uint64_t> ids;
    for (const auto& o : *liste) {
        if (entrees.size() >= kMaxTelechargements) break;
        auto e = entree(o);
        // The id is recorded only once the entry has passed, so a rejected entry with id 7 does
        // not block a later good one; of two good ones the first stays.
        if (!e || !ids.insert(e->id).second) continue;
        entrees.push_back(std::move(*e));
    }
    return entrees;
}

std::string texteTelechargements(const std::vector<EntreeTelechargement>& entrees) {
    json liste = json::array();
    std::set<std::uint64_t> ids;
    for (const auto& e : entrees) {
        if (liste.size() >= kMaxTelechargements) break;
        // Only what reads back: the same checks as reading.
        if (e.id == 0 || !ids.insert(e.id).second || !texteSain(e.adresse) || !cheminSain(e.chemin, false) ||
            !cheminSain(e.partiel, true)) {
            continue;
        }
        json o = {{"id", e.id},       {"adresse", e.adresse},           {"chemin", e.chemin},
                  {"etat", vers(kEtats, e.etat)}, {"recus", e.recus}, {"total", e.total},
                  {"debut", e.debut}};
        if (!e.partiel.empty()) o["partiel"] = e.partiel;
        if (e.raison != RaisonEchec::aucune) o["raison"] = vers(kRaisons, e.raison);
        liste.push_back(std::move(o));
    }
    // This dump throws on invalid UTF-8; the texts in the list have passed texteSain or come from
    // the tables.
    return json{{"telechargements", std::move(liste)}}.dump(1);
}

std::vector<EntreeTelechargement> chargerTelechargements(const fs::path& fichier) {
    const auto octets = lireBorne(fichier, kMaxOctetsTelechargements);
    if (!octets) return {};
    return lireTelechargements(*octets);
}

bool enregistrerTelechargements(const fs::path& fichier, const std::vector<EntreeTelechargement>& entrees) {
    // Success means the file was replaced, even if some entries were skipped on the way.
    return ecrireAtomique(fichier, texteTelechargements(entrees));
}

}  // namespace sorvenia
