// The commands that internal pages send: a thin dispatcher over the settings, the history,
// the home sites, the web data store, the update check and the desktop.

#include <set>

#include "engine/moteur.hpp"
#include "history/historique.hpp"
#include "window/fenetre.hpp"
#include "window/logique/favoris.hpp"

namespace sorvenia {

namespace {

using json = nlohmann::json;

const json* membre(const json& message, const char* nom) {
    if (!message.is_object()) return nullptr;
    auto it = message.find(nom);
    return it == message.end() ? nullptr : &*it;
}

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
        if (d >= 9.2e18) return INT64_MAX;
        if (d <= -9.2e18) return INT64_MIN;
        return static_cast<std::int64_t>(d);
    }
    return 0;
}

}  // namespace

void Fenetre::commande(VueWeb& vue, const json& message) {
    const std::string type = texte(message, "type");
    if (type == "changer") {
        static const json absente;
        const json* valeur = membre(message, "valeur");
        changer(texte(message, "cle"), valeur ? *valeur : absente);
        envoyerSiVivante(vue, etat());
    } else if (type == "historique") {
        Moteur::envoyer(vue, {{"type", "historique"}, {"entrees", services_.historique.chercherJson(texte(message, "q"), 600)}});
    } else if (type == "oublier") {
        services_.historique.oublier(entier(message, "t"), texte(message, "u"));
    } else if (type == "oublierTout") {
        services_.historique.effacer();
    } else if (type == "raccourcis") {
        const json* liste = membre(message, "liste");
        if (liste && listeAcceptable(*liste)) {
            enregistrerRaccourcis(*liste);
            majEtoile();
        } else if (liste && liste->is_array()) {
            // Refused for its size: the page must show what is stored, not its own edit.
            envoyerSiVivante(vue, etat());
        }
    } else if (type == "sites") {
        modifierSites(vue, message);
    } else if (type == "effacer") {
        static const json vide = json::array();
        const json* quoi = membre(message, "quoi");
        effacer(vue, quoi ? *quoi : vide);
    } else if (type == "majs") {
        chercherMiseAJour(vue);
    } else if (type == "defaut") {
        devenirNavigateurParDefaut();
    } else if (type == "fond") {
        // Answered once stored or refused; marked, as other snapshots may reach the page meanwhile.
        VueWeb* v = &vue;
        recevoirFond(texte(message, "image"), [this, v] { auto e = etat(); e["reponse"] = "fond"; envoyerSiVivante(*v, e); });
    } else {
        // Any other message asks for the state.
        Moteur::envoyer(vue, etat());
    }
}

void Fenetre::effacer(VueWeb& vue, const json& quoi) {
    std::set<std::string> demandes;
    if (quoi.is_array()) {
        for (const auto& q : quoi) {
            if (q.is_string()) demandes.insert(q.get<std::string>());
        }
    }
    if (demandes.count("historique")) services_.historique.effacer();
    const bool cookies = demandes.count("cookies") > 0;
    const bool caches = demandes.count("cache") > 0;
    VueWeb* v = &vue;
    auto fin = vivant_.garder([this, v] { envoyerSiVivante(*v, {{"type", "efface"}}); });
    // Asked even with nothing to remove, so the answer comes the same way.
    if (services_.pages.effacerDonnees) {
        services_.pages.effacerDonnees(cookies, caches, std::move(fin));
    } else {
        fin();
    }
}

void Fenetre::chercherMiseAJour(VueWeb& vue) {
    Moteur::envoyer(vue, {{"type", "maj"}, {"etat", "recherche"}});
    VueWeb* v = &vue;
    auto fin = vivant_.garder([this, v](const std::string& resultat) {
        envoyerSiVivante(*v, {{"type", "maj"}, {"etat", resultat}});
        envoyerEtatAuxPagesInternes();
    });
    if (services_.pages.chercherMiseAJour) {
        services_.pages.chercherMiseAJour(std::move(fin));
    } else {
        fin("a-jour");
    }
}

void Fenetre::devenirNavigateurParDefaut() {
    if (!services_.pages.devenirNavigateurParDefaut) return;
    switch (services_.pages.devenirNavigateurParDefaut()) {
        case Defaut::fait:
            break;
        case Defaut::sansEntree:
            bulle_.montrer("SORVENIA n'est pas installé sur ce système : impossible d'en faire ton navigateur par défaut.");
            break;
        case Defaut::refuse:
            bulle_.montrer("Ton bureau a refusé de faire de SORVENIA ton navigateur par défaut.");
            break;
    }
}

}  // namespace sorvenia
