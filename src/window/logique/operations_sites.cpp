/*
 * Applies one edit, described by a JSON object, to a list of sites and folders of sites, and
 * returns the new list, or none when nothing came of it. The work is done on a copy, so an
 * operation may fail halfway without harm to the caller's list. `trouver` turns the description of
 * an element into a `Place` made of indices, which holds only until something before it is erased.
 * Most moves are then `sortir` followed by `deposer`, which finds its folder again by id.
 */
#include "window/logique/operations_sites.hpp"

#include <cstdio>
#include <random>
#include <set>

#include "settings/json_sur.hpp"
#include "window/logique/sites.hpp"

namespace sorvenia {

namespace {

using json = nlohmann::json;

// The result points into `objet`, so it must not be used after that value is changed or destroyed.
const std::string* texte(const json& objet, const char* nom) {
    const json* v = membre(objet, nom);
    return v && v->is_string() ? &v->get_ref<const std::string&>() : nullptr;
}

bool typeDossier(const json& e) {
    const json* type = membre(e, "type");
    return type && *type == "dossier";
}

// What the page shows: folders with their array of sites, and sites. It steps over the rest.
bool estDossier(const json& e) {
    const json* elements = membre(e, "elements");
    return typeDossier(e) && elements && elements->is_array();
}

// An element typed as a folder is not a site even if it has a `url`. Without its array it is no
// folder either: it stays in the list, but `trouver` cannot reach it.
bool estSite(const json& e) { return e.is_object() && !typeDossier(e) && texte(e, "url"); }

std::string idDe(const json& dossier) {
    const std::string* id = texte(dossier, "id");
    return id ? *id : std::string();
}

// An empty id names nothing, so a folder without an id is out of reach until `identifier` gives it
// one. Among equal ids the first folder wins.
std::optional<std::size_t> dossierNomme(const json& liste, const std::string& id) {
    if (id.empty()) return std::nullopt;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        if (estDossier(liste[i]) && idDe(liste[i]) == id) return i;
    }
    return std::nullopt;
}

// The number of tries is bounded, so a generator that keeps giving empty or taken ids ends in a
// failure, not an endless loop.
std::optional<std::string> idLibre(const json& liste, const std::function<std::string()>& nouvelId) {
    for (int essai = 0; essai < 64; ++essai) {
        std::string id = nouvelId();
        if (!id.empty() && !dossierNomme(liste, id)) return id;
    }
    return std::nullopt;
}

// Where an element is: at `indice` of the top level, or of the elements of the folder at
// `dossier`; `deDossier` when it is a folder itself.
struct Place {
    std::optional<std::size_t> dossier;
    std::size_t indice = 0;
    bool deDossier = false;
};

json& tableau(json& liste, const Place& p) { return p.dossier ? liste[*p.dossier]["elements"] : liste; }

// `dossier` alone means the folder itself, `url` alone a site of the top level, and both a site
// inside that folder. A folder that is named but not found is a failure here, whereas a
// destination falls back to the top level.
std::optional<Place> trouver(const json& liste, const json& element) {
    if (!element.is_object()) return std::nullopt;
    std::optional<std::size_t> dossier;
    if (const json* d = membre(element, "dossier")) {
        if (!d->is_string()) return std::nullopt;
        dossier = dossierNomme(liste, d->get_ref<const std::string&>());
        if (!dossier) return std::nullopt;
    }
    if (!membre(element, "url")) {
        if (!dossier) return std::nullopt;
        return Place{std::nullopt, *dossier, true};
    }
    const std::string* url = texte(element, "url");
    if (!url) return std::nullopt;
    std::uint64_t rang = 0;
    if (const json* r = membre(element, "rang")) {
        if (!r->is_number_unsigned()) return std::nullopt;
        rang = r->get<std::uint64_t>();
    }
    const json& t = dossier ? liste[*dossier].at("elements") : liste;
    const std::string k = cle(*url);
    for (std::size_t i = 0; i < t.size(); ++i) {
        // `rang` tells apart sites with the same key, and decreases only on a match because the
        // tests before it stop early. With rank 1, the first match compares 1 and leaves 0, and
        // the second is returned.
        if (estSite(t[i]) && cleElement(t[i]) == k && rang-- == 0) return Place{dossier, i, false};
    }
    return std::nullopt;
}

// Takes the element out; a folder it leaves empty goes with it.
json sortir(json& liste, const Place& p) {
    json& t = tableau(liste, p);
    json e = std::move(t[p.indice]);
    t.erase(p.indice);
    // This ends `t` and moves every later top-level index down by one, so places found earlier may
    // no longer hold.
    if (p.dossier && t.empty()) liste.erase(*p.dossier);
    return e;
}

// The folder is kept as an id, not an index, so that it can still be resolved after `sortir` has
// shifted the list.
struct Destination {
    std::optional<std::string> dossier;  // asked for, maybe gone
    std::optional<std::string> nouveau;  // the name of a folder to create
};

// `nouveau` wins over `dossier`; with neither, or with no object at all, the destination is the
// top level.
Destination destination(const json* vers) {
    Destination d;
    if (!vers || !vers->is_object()) return d;
    if (const std::string* n = texte(*vers, "nouveau")) {
        d.nouveau = n->empty() ? std::string("Dossier") : *n;
    } else if (const std::string* id = texte(*vers, "dossier")) {
        d.dossier = *id;
    }
    return d;
}

// The folder the destination leads to now; none for the top level.
std::optional<std::size_t> dossierVise(const json& liste, const Destination& d) {
    return d.dossier ? dossierNomme(liste, *d.dossier) : std::nullopt;
}

// Appends to the new folder, the named one or the top level. A named folder that is gone means the
// top level, so the site is not lost. It fails only when no free id is found, and then adds
// nothing.
bool deposer(json& liste, json site, const Destination& d, const std::function<std::string()>& nouvelId) {
    if (d.nouveau) {
        const auto id = idLibre(liste, nouvelId);
        if (!id) return false;
        liste.push_back({{"type", "dossier"}, {"id", *id}, {"nom", *d.nouveau}, {"elements", json::array({std::move(site)})}});
    } else if (const auto i = dossierVise(liste, d)) {
        liste[*i]["elements"].push_back(std::move(site));
    } else {
        liste.push_back(std::move(site));
    }
    return true;
}

bool ajouter(json& liste, const json& op, const std::function<std::string()>& nouvelId) {
    const std::string* nom = texte(op, "nom");
    const std::string* url = texte(op, "url");
    if (!nom || !url) return false;
    return deposer(liste, {{"type", "site"}, {"nom", *nom}, {"url", *url}}, destination(membre(op, "vers")), nouvelId);
}

bool modifier(json& liste, const json& op, const std::function<std::string()>& nouvelId) {
    // A missing `element` becomes a null value, which `trouver` refuses.
    const auto p = trouver(liste, op.value("element", json()));
    const std::string* nom = texte(op, "nom");
    const std::string* url = texte(op, "url");
    if (!p || p->deDossier || !nom || !url) return false;
    json& site = tableau(liste, *p)[p->indice];
    site["nom"] = *nom;
    site["url"] = *url;
    const json* vers = membre(op, "vers");
    if (!vers) return true;
    const Destination d = destination(vers);
    // Compares optional indices: two empty ones mean that the site is at the top level and stays
    // there.
    if (!d.nouveau && dossierVise(liste, d) == p->dossier) return true;  // already there
    // The site is out before `deposer` looks for the folder. If it was alone in folder 0 and goes
    // to folder 1, folder 0 disappears and the target, now at 0, is found by its id.
    return deposer(liste, sortir(liste, *p), d, nouvelId);
}

bool retirer(json& liste, const json& op) {
    const auto p = trouver(liste, op.value("element", json()));
    // Folders are refused: one goes through `defaire`, or when its last site leaves.
    if (!p || p->deDossier) return false;
    sortir(liste, *p);
    return true;
}

// Swaps the element with its nearest shown neighbour, and elements that are not shown keep their
// slots: with x not shown, moving A right turns A x B into B x A. Only the sign of `sens` counts,
// so 5 moves one step like 1. At the end of the row it fails.
bool deplacer(json& liste, const json& op) {
    const auto p = trouver(liste, op.value("element", json()));
    const json sens = op.value("sens", json());
    if (!p || !sens.is_number() || sens == 0) return false;
    const std::ptrdiff_t pas = sens > 0 ? 1 : -1;
    json& t = tableau(liste, *p);
    const auto montre = [&](const json& e) { return estSite(e) || (!p->dossier && estDossier(e)); };
    std::ptrdiff_t j = static_cast<std::ptrdiff_t>(p->indice) + pas;
    while (j >= 0 && j < static_cast<std::ptrdiff_t>(t.size()) && !montre(t[static_cast<std::size_t>(j)])) j += pas;
    if (j < 0 || j >= static_cast<std::ptrdiff_t>(t.size())) return false;
    std::swap(t[p->indice], t[static_cast<std::size_t>(j)]);
    return true;
}

// Puts the element last in its destination. If it was already last there, the list comes out equal
// and `appliquerOperation` reports no change.
bool ranger(json& liste, const json& op, const std::function<std::string()>& nouvelId) {
    const auto p = trouver(liste, op.value("element", json()));
    if (!p) return false;
    const Destination d = destination(membre(op, "vers"));
    const auto vise = dossierVise(liste, d);
    if (!d.nouveau && vise == p->dossier) {
        // To the end of its own row: a folder it is alone in must not go on the way.
        json& t = tableau(liste, *p);
        json e = std::move(t[p->indice]);
        t.erase(p->indice);
        t.push_back(std::move(e));
        return true;
    }
    if (p->deDossier) return false;  // folders stay one level deep
    return deposer(liste, sortir(liste, *p), d, nouvelId);
}

// Drops the site `element` onto `sur`. A folder receives it at its end; a top-level site is
// replaced, in its own slot, by a new folder holding that site and then the dropped one.
bool grouper(json& liste, const json& op, const std::function<std::string()>& nouvelId) {
    const auto p = trouver(liste, op.value("element", json()));
    const auto q = trouver(liste, op.value("sur", json()));
    if (!p || !q || p->deDossier) return false;
    if (q->deDossier) {
        if (p->dossier == q->indice) return false;  // already inside
        liste[q->indice]["elements"].push_back(tableau(liste, *p)[p->indice]);
    } else {
        // Equal indices mean the same element only when both are at the top level; a site at 0
        // inside a folder may be dropped on the top-level site at 0.
        if (q->dossier || (!p->dossier && p->indice == q->indice)) return false;
        const auto id = idLibre(liste, nouvelId);
        if (!id) return false;
        json elements = json::array({liste[q->indice], tableau(liste, *p)[p->indice]});
        // With A dropped on C in A B C, the slot of C becomes a folder of C and A, and taking out
        // index 0 then leaves B and the folder.
        liste[q->indice] = {{"type", "dossier"}, {"id", *id}, {"nom", "Dossier"}, {"elements", std::move(elements)}};
    }
    // The target is filled in place first, so the source's place still holds.
    sortir(liste, *p);
    return true;
}

bool renommer(json& liste, const json& op) {
    const std::string* id = texte(op, "dossier");
    const std::string* nom = texte(op, "nom");
    const auto i = id ? dossierNomme(liste, *id) : std::nullopt;
    if (!i || !nom) return false;
    liste[*i]["nom"] = *nom;
    return true;
}

bool defaire(json& liste, const json& op) {
    const std::string* id = texte(op, "dossier");
    const auto i = id ? dossierNomme(liste, *id) : std::nullopt;
    if (!i) return false;
    // Moved out first, because erasing the folder destroys its array. The sites then take the
    // folder's place in order: A, a folder of B and C, D becomes A B C D.
    const json elements = std::move(liste[*i]["elements"]);
    liste.erase(*i);
    liste.insert(liste.begin() + static_cast<std::ptrdiff_t>(*i), elements.begin(), elements.end());
    return true;
}

// Gives an id to each folder that has none or repeats an earlier one; the first holder keeps its
// own. `idLibre` looks at the whole list, so a new id cannot clash with a folder further on.
bool identifier(json& liste, const std::function<std::string()>& nouvelId) {
    std::set<std::string> vus;
    for (auto& e : liste) {
        if (!estDossier(e)) continue;
        std::string id = idDe(e);
        if (id.empty() || vus.count(id)) {
            const auto libre = idLibre(liste, nouvelId);
            if (!libre) return false;
            id = *libre;
            e["id"] = id;
        }
        vus.insert(id);
    }
    return true;
}

}  // namespace

std::string identifiantAleatoire() {
    static std::mt19937_64 generateur{std::random_device{}()};
    char id[20];
    // Padding makes every id 17 characters, the "d" and 16 hexadecimal digits, which fits in the
    // 20 with the final zero.
    std::snprintf(id, sizeof id, "d%016llx", static_cast<unsigned long long>(generateur()));
    return id;
}

std::optional<json> appliquerOperation(const json& liste, const json& operation,
                                       const std::function<std::string()>& nouvelId) {
    const std::string* op = texte(operation, "op");
    if (!op) return std::nullopt;
    // A value that is not an array counts as an empty list, so a first site can be added to it.
    json r = liste.is_array() ? liste : json::array();
    bool fait = false;
    if (*op == "ajouter") fait = ajouter(r, operation, nouvelId);
    else if (*op == "modifier") fait = modifier(r, operation, nouvelId);
    else if (*op == "retirer") fait = retirer(r, operation);
    else if (*op == "deplacer") fait = deplacer(r, operation);
    else if (*op == "ranger") fait = ranger(r, operation, nouvelId);
    else if (*op == "grouper") fait = grouper(r, operation, nouvelId);
    else if (*op == "renommer") fait = renommer(r, operation);
    else if (*op == "defaire") fait = defaire(r, operation);
    else if (*op == "identifier") fait = identifier(r, nouvelId);
    // An unknown `op` leaves `fait` false. An operation that succeeds without changing anything,
    // such as a rename to the same name, also gives none.
    if (!fait || r == liste) return std::nullopt;
    return r;
}

}  // namespace sorvenia
