// The dispatcher of the pages' commands, and the ones that only read or remove: the history,
// the web data, the update check, the default browser and the snapshot.

#include "window/logique/commandes_pages.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

#include "account/synchronisation.hpp"
#include "history/historique.hpp"
#include "history/page_historique.hpp"
#include "interfaces/horloge.hpp"
#include "settings/permissions_sites.hpp"
#include "settings/json_sur.hpp"
#include "vpn/connexion_vpn.hpp"
#include "window/logique/favoris.hpp"
#include "window/logique/onglets_fermes.hpp"
#include "window/logique/periode_effacement.hpp"
#include "window/logique/permissions.hpp"

namespace sorvenia {

namespace {

using json = nlohmann::json;

// A missing member and one of another type both read as an empty string, so the callers below
// never test for either.
std::string texte(const json& message, const char* nom) {
    const json* v = membre(message, nom);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

// A JSON number as a 64-bit integer, cut toward zero and kept in range; anything else is 0.
std::int64_t entier(const json& message, const char* nom) {
    const json* v = membre(message, nom);
    if (!v) return 0;
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_unsigned()) {
        return static_cast<std::int64_t>(std::min<std::uint64_t>(v->get<std::uint64_t>(), INT64_MAX));
    }
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // 9.2e18 lies just under 2^63 (about 9.223e18), so a finite double that passes both tests
        // fits the cast, which is undefined outside the range. 12.9 gives 12 and -3.7 gives -3.
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return static_cast<std::int64_t>(d);
    }
    return 0;
}

}  // namespace

CommandesPages::CommandesPages(Dependances dependances) : d_(std::move(dependances)) {
    // A choice remembered from a prompt, or taken back on a page, shows on every settings page.
    if (d_.permissions) permissionsChange_ = d_.permissions->change.connect([this] { etatChange.emit(); });
}

// The slot captures this while the permissions store is only borrowed and may live longer, so the
// link is cut before the members go. Without a store the connection is empty and cutting it does
// nothing.
CommandesPages::~CommandesPages() { permissionsChange_.disconnect(); }

// Picks the command by its "type", compared in turn. A message without a type, or with one that is
// not a string, reads as "" and falls through to the last branch, which answers with the state.
void CommandesPages::recevoir(ContextePage& contexte, VueWeb& vue, const json& message) {
    const std::string type = texte(message, "type");
    if (type == "changer") {
        // A command without "valeur" hands a JSON null to changer. It is static so that the choice
        // below binds to an existing object instead of copying the value.
        static const json absente;
        const json* valeur = membre(message, "valeur");
        changer(contexte, texte(message, "cle"), valeur ? *valeur : absente);
        contexte.repondre(vue, etat(contexte));
    } else if (type == "historique") {
        // Without "avant" and "nombre" (a page from an earlier version), the newest 600.
        const json* avant = membre(message, "avant");
        // Left empty when the page names no starting point, which is not the same as a cursor at
        // 0.
        std::optional<std::uint64_t> curseur;
        if (avant && avant->is_number()) {
            // Raised to 0 before the cast: -1 taken straight to unsigned would become
            // 18446744073709551615.
            curseur = static_cast<std::uint64_t>(std::max<std::int64_t>(entier(message, "avant"), 0));
        }
        const json* nombre = membre(message, "nombre");
        // A count of 0 becomes 1 and 5000 becomes 600; a count sent as text, such as "50", is no
        // number and gives 600.
        const std::int64_t taille =
            nombre && nombre->is_number() ? std::clamp<std::int64_t>(entier(message, "nombre"), 1, 600) : 600;
        contexte.repondre(vue, reponseHistorique(d_.historique, texte(message, "q"), curseur,
                                                 static_cast<std::size_t>(taille)));
    } else if (type == "oublier") {
        d_.historique.oublier(entier(message, "t"), texte(message, "u"));
    } else if (type == "oublierSite") {
        d_.historique.oublierSite(texte(message, "u"));
    } else if (type == "oublierTout") {
        d_.historique.effacer();
        // The lowest instant stands for a period without a start, matching the whole history being
        // cleared just before.
        if (d_.fermes) d_.fermes->oublierDepuis(Horloge::Instant::min());
    } else if (type == "raccourcis") {
        const json* liste = membre(message, "liste");
        // Checked first because enregistrerRaccourcis takes a list already accepted. It gets no
        // answer here, as that method sends the new state itself.
        if (liste && listeAcceptable(*liste)) {
            enregistrerRaccourcis(*liste);
        } else if (liste && liste->is_array()) {
            // Refused for its size: the page must show what is stored, not its own edit.
            contexte.repondre(vue, etat(contexte));
        }
    } else if (type == "sites") {
        modifierSites(contexte, vue, message);
    } else if (type == "effacer") {
        // Without "quoi" nothing is asked for, yet effacer still runs and the page still gets its
        // "efface" answer.
        static const json vide = json::array();
        const json* quoi = membre(message, "quoi");
        effacer(contexte, vue, quoi ? *quoi : vide, dureeEffacement(texte(message, "periode")));
    } else if (type == "majs") {
        chercherMiseAJour(contexte, vue);
    } else if (type == "retirerPermission") {
        retirerPermission(message);
        contexte.repondre(vue, etat(contexte));
    } else if (type == "defaut") {
        devenirNavigateurParDefaut(contexte);
    } else if (type == "fond") {
        // Answered once stored or refused; marked, as other snapshots may reach the page meanwhile.
        VueWeb* v = &vue;
        // The callback may hold contexte by reference because recevoirFond drops it when the
        // window goes first. The view can go sooner, with its tab, and repondre checks for that.
        recevoirFond(contexte, texte(message, "image"), [this, &contexte, v] {
            auto e = etat(contexte);
            e["reponse"] = "fond";
            contexte.repondre(*v, e);
        });
    } else {
        // Any other message asks for the state.
        contexte.repondre(vue, etat(contexte));
    }
}

// Built afresh at each call: the window supplies its own part, the shared VPN and synchronisation
// states are written over it, and the remembered permissions are added last.
json CommandesPages::etat(const ContextePage& contexte) const {
    EtatFenetre fenetre = contexte.etatFenetre();
    // With one argument this is another overload of texte, not the JSON reader above. Without a
    // VPN the page is told "eteint".
    fenetre.vpn = d_.vpn ? texte(d_.vpn->etat()) : "eteint";
    fenetre.synchro = d_.synchro ? d_.synchro->etat() : std::string();
    const auto& miseAJour = d_.pages.miseAJour;
    // Qualified because the member function of the same name hides the free one. With no update
    // source, the snapshot gives the built version and no update.
    json e = sorvenia::etat(d_.reglages, fenetre,
                            miseAJour ? miseAJour() : EtatMiseAJour{SORVENIA_VERSION, false, std::nullopt});
    // Stays an empty array when there is no store, so the page finds the key in each snapshot.
    json permissions = json::array();
    if (d_.permissions) {
        for (const auto& p : d_.permissions->liste()) {
            permissions.push_back({{"site", p.origine},
                                   {"nom", nomSite(p.origine)},
                                   {"genre", std::string(nomGenre(p.genre))},
                                   {"libelle", libelleGenre(p.genre)},
                                   {"autorise", p.autorise}});
        }
    }
    e["permissions"] = std::move(permissions);
    return e;
}

void CommandesPages::retirerPermission(const json& message) {
    const auto genre = genreNomme(texte(message, "genre"));
    // An unknown kind leaves the optional empty and must stop here, before it is dereferenced. The
    // caller answers with the state either way.
    if (!d_.permissions || !genre) return;
    d_.permissions->retirer(texte(message, "site"), *genre);
}

// Removes the history at once, then hands cookies and cache to the application's own function,
// whose end triggers the answer. A period of zero means everything, not an empty span.
void CommandesPages::effacer(ContextePage& contexte, VueWeb& vue, const json& quoi,
                             std::chrono::microseconds periode) {
    // Duplicates merge and entries that are not strings are skipped: ["cache", 3, "cache"] asks
    // for the cache once. Names not looked up below have no effect.
    std::set<std::string> demandes;
    if (quoi.is_array()) {
        for (const auto& q : quoi) {
            if (q.is_string()) demandes.insert(q.get<std::string>());
        }
    }
    if (demandes.count("historique")) {
        if (periode == std::chrono::microseconds::zero()) {
            d_.historique.effacer();
            if (d_.fermes) d_.fermes->oublierDepuis(Horloge::Instant::min());
        } else {
            // The history counts in milliseconds since the epoch while the closed tabs take an
            // instant, hence the two forms of one limit. One hour is 3600000 ms, so a clock at
            // 1700000000000 gives 1699996400000.
            const auto maintenant =
                std::chrono::duration_cast<std::chrono::milliseconds>(d_.horloge.maintenant().time_since_epoch());
            d_.historique.oublierDepuis(
                (maintenant - std::chrono::duration_cast<std::chrono::milliseconds>(periode)).count());
            if (d_.fermes) d_.fermes->oublierDepuis(d_.horloge.maintenant() - periode);
        }
    }
    const bool cookies = demandes.count("cookies") > 0;
    const bool caches = demandes.count("cache") > 0;
    VueWeb* v = &vue;
    // The answer may come after the window has closed; pourContexte then drops it, so the raw
    // pointers are not touched.
    std::function<void()> fin = pourContexte(contexte, [v](ContextePage& c) { c.repondre(*v, {{"type", "efface"}}); });
    // Asked even with nothing to remove, so the answer comes the same way.
    if (d_.pages.effacerDonnees) {
        d_.pages.effacerDonnees(cookies, caches, periode, std::move(fin));
    } else {
        fin();
    }
}

// Answers twice: "recherche" at once, so the page can show the wait, then the result under the
// same "maj" type.
void CommandesPages::chercherMiseAJour(ContextePage& contexte, VueWeb& vue) {
    contexte.repondre(vue, {{"type", "maj"}, {"etat", "recherche"}});
    VueWeb* v = &vue;
    // Besides the page that asked, the window's other internal pages get a new snapshot, since the
    // update state is part of it.
    std::function<void(const std::string&)> fin =
        pourContexte(contexte, [v](ContextePage& c, const std::string& resultat) {
            c.repondre(*v, {{"type", "maj"}, {"etat", resultat}});
            c.envoyerEtatAuxPagesInternes();
        });
    if (d_.pages.chercherMiseAJour) {
        d_.pages.chercherMiseAJour(std::move(fin));
    } else {
        // With no way to search, the result is given at once as "a-jour", so the page does not
        // stay on "recherche".
        fin("a-jour");
    }
}

void CommandesPages::devenirNavigateurParDefaut(ContextePage& contexte) {
    if (!d_.pages.devenirNavigateurParDefaut) return;
    // Success shows no notice; each of the two failures explains itself in the window the command
    // came from.
    switch (d_.pages.devenirNavigateurParDefaut()) {
        case Defaut::fait:
            break;
        case Defaut::sansEntree:
            contexte.montrer("SORVENIA n'est pas installé sur ce système : impossible d'en faire ton navigateur par défaut.");
            break;
        case Defaut::refuse:
            contexte.montrer("Ton bureau a refusé de faire de SORVENIA ton navigateur par défaut.");
            break;
    }
}

}  // namespace sorvenia
